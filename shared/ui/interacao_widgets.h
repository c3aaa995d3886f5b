#pragma once
#include "shared/interacao.h"

// The seam answered by real dialogs: the error dialog, message boxes, questions, file choosers,
// pop-up menus and the application's mouse pointer. Installs itself while it lives.
//
// encerraPrograma ends the process with std::exit after flushing the standard streams. Throwing
// would have to unwind through Qt's event dispatch (a timer or a click is usually what led to
// the error), which Qt does not support; std::exit still runs the static destructors, so the
// process-wide state (the connections among it) is released on the way out.
class InteracaoWidgets : public Interacao {
public:
    InteracaoWidgets();
    ~InteracaoWidgets() override;
    InteracaoWidgets(const InteracaoWidgets&) = delete;
    InteracaoWidgets& operator=(const InteracaoWidgets&) = delete;

    QString mostraErro(const DadosDialogoErro& dados) override;
    void mensagem(IconeMensagem icone, const QString& titulo, const QString& texto) override;
    int pergunta(const QString& titulo, const QString& texto, bool padraoNao) override;
    // `filtro` in Qt's form ("Texto (*.txt);;Todos (*)") or in the pairs "Texto|*.txt|Todos|*.*".
    QString escolheArquivo(const QString& titulo, const QString& filtro, bool salvar) override;
    int mostraMenu(const QStringList& entradas) override;
    void definePonteiro(Ponteiro p) override;
    [[noreturn]] void encerraPrograma(int codigo) override;
    bool ocupada() const override { return abertos_ > 0; }

    // Qt's form of a file filter given in either form.
    static QString filtroQt(const QString& filtro);

private:
    int abertos_ = 0;
};
