/*
 * Runs the demo of the operator's tools by clicking the real buttons of the main window. It saves
 * a picture of the window in chosen states and one of every message box. A Respondedor polls for
 * the active modal QMessageBox while each click runs that box's own modal loop. It pictures the
 * box, logs it and answers it. The pictures and checks share one ok flag by reference; a failure
 * clears it but the demo goes on to the end.
 */
#include "console/ui/demonstracao.h"
#include "console/ui/frm_vortelo.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

void avisa(const QString& texto) { std::fprintf(stderr, "%s\n", qUtf8Printable(texto)); }
void conta(const QString& texto) { std::printf("%s\n", qUtf8Printable(texto)); }

// Keeps the event loop running for ms milliseconds so that layouts, paints and deferred calls
// happen. The short sleep between passes keeps the loop from spinning the CPU.
void espera(int ms = 150) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Answers the boxes the tools show, each after its picture: "Sim" to a question, OK to the rest.
class Respondedor : public QObject {
public:
    // The timer starts at once. ok_ refers to the caller's flag, so a Respondedor must not outlive
    // the variable it was given.
    Respondedor(QString pasta, bool& ok) : pasta_(std::move(pasta)), ok_(ok) {
        vigia_.setInterval(25);
        connect(&vigia_, &QTimer::timeout, this, &Respondedor::olha);
        vigia_.start();
    }
    // The names of the next boxes' pictures, in the order they come.
    void proximas(const QStringList& nomes) { nomes_ = nomes; }
    // True once every expected name has been used. After proximas({}) it is true at once.
    bool todasVistas() const { return nomes_.isEmpty(); }

private:
    // Runs from the timer even while a box's modal loop is running. The first time a box is seen,
    // it is only noted and its clock started. 150 ms later it is pictured, logged on stdout and
    // answered.
    void olha() {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible()) return;
        if (caixa != vista_) {
            vista_ = caixa;
            desde_.start();
            return;
        }
        if (desde_.elapsed() < 150) return;  // painted
        // Names are taken in the order given. A box nobody announced is saved as caixa_1.png,
        // caixa_2.png and so on.
        const QString nome = nomes_.isEmpty() ? QStringLiteral("caixa_%1.png").arg(++extras_) : nomes_.takeFirst();
        const QString arquivo = QDir(pasta_).filePath(nome);
        if (!caixa->grab().save(arquivo, "PNG")) {
            avisa(QStringLiteral("Não foi possível gravar %1").arg(arquivo));
            ok_ = false;
        }
        // Line breaks of the box text are flattened, so each box takes one line of output.
        conta(QStringLiteral("  caixa \"%1\": %2 (%3)").arg(caixa->windowTitle(), caixa->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), arquivo));
        vista_ = nullptr;  // the next box may take the same place in memory
        // A box with a Yes button gets that button clicked. Any other box is accepted.
        if (QAbstractButton* sim = caixa->button(QMessageBox::Yes)) sim->click();
        else caixa->accept();
    }

    QString pasta_;
    bool& ok_;
    QStringList nomes_;
    QTimer vigia_;
    // The QPointer goes null if the box is deleted while it is noted.
    QPointer<QMessageBox> vista_;
    QElapsedTimer desde_;
    // Counts the unannounced boxes over the whole demo, so their file names never repeat.
    int extras_ = 0;
};

}  // namespace

bool DemonstraFerramentas(FRM_VORTELO& j, const QString& pasta) {
    bool ok = true;
    // No run may start under the demo: the ticks are held, the timer's state still kept by the tools.
    const QSignalBlocker semTicks(j.TIMER_VERIF);
    // Declared after the blocker, so it is destroyed first. Its timer stops polling before the
    // ticks come back.
    Respondedor respostas(pasta, ok);
    // Waits 150 ms for the window to settle, then saves a picture of the whole main window under
    // pasta.
    auto foto = [&](const char* nome) {
        espera();
        const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(nome));
        if (j.grab().save(arquivo, "PNG")) {
            conta(QStringLiteral("  janela: %1").arg(arquivo));
        } else {
            avisa(QStringLiteral("Não foi possível gravar %1").arg(arquivo));
            ok = false;
        }
    };
    auto confere = [&](bool condicao, const QString& falha) {
        if (condicao) return;
        avisa(falha);
        ok = false;
    };
    // The window must be active for the focus changes below to produce focus events.
    j.raise();
    j.activateWindow();
    espera();

    conta(QStringLiteral("== Reenviar Pedido: pedido 90"));
    j.CMD_REENVIA_PED_WMS->click();
    j.TXT_PEDIDO_WMS->setText(QStringLiteral("90"));
    foto("painel_retransmissao.png");
    // The names are given before the click, because the click only returns after the question and
    // the result box have both been answered from inside their modal loops.
    respostas.proximas({QStringLiteral("retransmissao_pergunta.png"), QStringLiteral("retransmissao_resultado.png")});
    j.CMD_PED_WMS_OK->click();
    // Fails unless both announced boxes appeared during the click.
    confere(respostas.todasVistas(), QStringLiteral("A retransmissão não mostrou a pergunta e o resultado"));
    j.CMD_PED_WMS_CANCELAR->click();

    // The lookup runs when the focus leaves TXT_CD, as the operator's Tab makes it.
    auto busca = [&](const char* filial, const char* ressuprimento) {
        // A box closing leaves no window active on every platform: the focus needs one.
        j.activateWindow();
        espera(50);
        j.CmdSolicitacao->click();
        espera(50);
        j.TXT_FILIAL_ORIGEM->setText(QString::fromLatin1(filial));
        // The Tab reason matters: the handler of TXT_CD ignores only activation, popup, mouse and
        // shortcut leavings.
        j.TXT_CD->setFocus(Qt::TabFocusReason);
        j.TXT_CD->setText(QString::fromLatin1(ressuprimento));
        espera(50);
        // Leaving for CmdFechar with a Tab is not treated as a close, so the lookup is scheduled.
        // The wait that follows lets that zero-delay call run.
        j.CmdFechar->setFocus(Qt::TabFocusReason);
        espera(50);
        // Without an active window no FocusOut arrives, so the slot is called by name. Its own
        // guards keep a second call from looking up again.
        if (!j.isActiveWindow()) {
            avisa(QStringLiteral("Janela sem ativação: a busca corre sem a saída do foco"));
            QMetaObject::invokeMethod(&j, "TXT_CD_LostFocus", Qt::DirectConnection);
        }
        // The trade name is filled in only when the replenishment was found.
        confere(!j.LBL_NM_FANT->text().isEmpty(),
                QStringLiteral("Ressuprimento %1 da filial %2 não encontrado").arg(QString::fromLatin1(ressuprimento), QString::fromLatin1(filial)));
    };
    conta(QStringLiteral("== Solicitação: filial 3, ressuprimento 120 (já enviado ao WMS)"));
    busca("3", "120");
    conta(QStringLiteral("  %1 / %2 / Gravar %3").arg(j.LBL_NM_FANT->text(), j.LBL_INF_INT_WMS->text(),
                                                        j.CmdGravar->isEnabled() ? QStringLiteral("habilitado") : QStringLiteral("desabilitado")));
    // The state of Gravar is printed for the picture, not checked.
    foto("painel_liberacao_ja_enviado.png");
    // Closes and resets the panel, so the next lookup starts from empty boxes.
    j.CmdFechar->click();
    conta(QStringLiteral("== Solicitação: filial 1, ressuprimento 121"));
    busca("1", "121");
    conta(QStringLiteral("  %1 / Gravar %2").arg(j.LBL_NM_FANT->text(),
                                                 j.CmdGravar->isEnabled() ? QStringLiteral("habilitado") : QStringLiteral("desabilitado")));
    foto("painel_liberacao_liberavel.png");
    respostas.proximas({QStringLiteral("liberacao_pergunta.png"), QStringLiteral("liberacao_resultado.png")});
    j.CmdGravar->click();
    confere(respostas.todasVistas(), QStringLiteral("A liberação não mostrou a pergunta e o resultado"));
    // CmdGravar_Click hides the panel only when the release returned true.
    confere(j.PFSolicitacao->isHidden(), QStringLiteral("O painel de liberação ficou aberto"));

    conta(QStringLiteral("== Arquivo Endereço"));
    // An empty list: any box the export shows is saved under a caixa_ name.
    respostas.proximas({});
    j.CmdGerarAqEndereco->click();
    conta(QStringLiteral("  LBL_INF: %1").arg(j.LBL_INF->text()));
    // The export reports through LBL_INF, so success is read from its exact text.
    confere(j.LBL_INF->text() == QStringLiteral("Arquivo gerado com sucesso."), QStringLiteral("O arquivo de endereços não foi gerado"));
    foto("exportacao_resultado.png");
    return ok;
}
