#include "shared/interacao.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
// Without a window system nobody can answer: give up every question and report on stderr.
class InteracaoAusente : public Interacao {
public:
    QString mostraErro(const DadosDialogoErro& d) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(d.titulo), qUtf8Printable(d.detalhe));
        return QStringLiteral("CANCELAR");
    }
    void mensagem(IconeMensagem, const QString& titulo, const QString& texto) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
    }
    int pergunta(const QString&, const QString&, bool padraoNao) override { return padraoNao ? 7 : 6; }
    QString escolheArquivo(const QString&, const QString&, bool) override { return {}; }
    int mostraMenu(const QStringList&) override { return -1; }
    void definePonteiro(Ponteiro) override {}
    [[noreturn]] void encerraPrograma(int codigo) override { throw ProgramaEncerrado(codigo); }
    bool ocupada() const override { return false; }
};

InteracaoAusente ausente;
Interacao* atual = nullptr;
}  // namespace

Interacao& interacao() { return atual ? *atual : ausente; }
void defineInteracao(Interacao* i) { atual = i; }

int EscolhaMenu(const QList<EntradaMenu>& entradas) {
    QStringList textos;
    for (const auto& e : entradas) textos << e.texto;
    const int i = interacao().mostraMenu(textos);
    return i >= 0 && i < entradas.size() ? entradas[i].comando : 0;
}

void CedeVez() {
    // Posted events run on every call; a full pass (timers, input, painting, one poll of the
    // system) at most every few milliseconds: per row it would cost more than the row itself.
    constexpr qint64 IntervaloMs = 8;
    static QElapsedTimer ultimaPassagem;
    if (!ultimaPassagem.isValid() || ultimaPassagem.elapsed() >= IntervaloMs) {
        QCoreApplication::processEvents();
        ultimaPassagem.start();
    } else {
        QCoreApplication::sendPostedEvents();
    }
}
