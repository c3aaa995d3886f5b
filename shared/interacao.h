#pragma once
#include <QString>
#include <QStringList>
#include <exception>

// The one seam through which everything that waits for a person passes: the error dialog, message
// boxes, Yes/No questions, file choosers, pop-up menus, the mouse pointer and ending the program. The widget
// library answers with real dialogs; tests install a scripted one.

enum class IconeMensagem { Critico, Informacao, Pergunta, Exclamacao };
enum class Ponteiro { Normal, Ampulheta };

// What the error dialog shows when it opens.
struct DadosDialogoErro {
    QString titulo;        // the error's source
    QString explicacao;    // lines joined by CR LF
    QString detalhe;       // number, " - ", description
    QString ultimoSql;     // shown by the Sql button
    QString versao;        // "Versão 4.11.2101"
};

// Thrown by the seam after it was asked to end the program, so that nothing after the request runs.
struct ProgramaEncerrado : std::exception {
    int codigo = 0;
    explicit ProgramaEncerrado(int c = 0) : codigo(c) {}
    const char* what() const noexcept override { return "program ended"; }
};

class Interacao {
public:
    virtual ~Interacao() = default;
    // Shows the error dialog modally; returns "REPETIR", "CANCELAR", "ABORTAR" or "CONEXAO".
    virtual QString mostraErro(const DadosDialogoErro& dados) = 0;
    virtual void mensagem(IconeMensagem icone, const QString& titulo, const QString& texto) = 0;
    // Yes/No question; returns 6 (Yes) or 7 (No).
    virtual int pergunta(const QString& titulo, const QString& texto, bool padraoNao) = 0;
    // File chooser; "" when cancelled.
    virtual QString escolheArquivo(const QString& titulo, const QString& filtro, bool salvar) = 0;
    // Pop-up menu of `entradas` at the mouse pointer; the index of the chosen entry, -1 when the
    // menu was dismissed.
    virtual int mostraMenu(const QStringList& entradas) = 0;
    virtual void definePonteiro(Ponteiro p) = 0;
    // Ends the program; never returns. The real seam exits the process; a scripted one throws
    // ProgramaEncerrado after recording the request, so a test sees it and keeps its process.
    [[noreturn]] virtual void encerraPrograma(int codigo) = 0;
    // True while a modal message box, the error dialog or a pop-up menu is open.
    virtual bool ocupada() const = 0;
};

// A pop-up menu entry with the command it stands for (never 0).
struct EntradaMenu {
    int comando;
    QString texto;
};
// The menu of `entradas` through the seam; the chosen entry's command, 0 when dismissed.
int EscolhaMenu(const QList<EntradaMenu>& entradas);

Interacao& interacao();
// Installs the seam (not owned); nullptr restores the default, which answers nothing and refuses to wait.
void defineInteracao(Interacao* i);

// Yields to the message loop: posted events always, the rest of the loop every few milliseconds.
void CedeVez();
