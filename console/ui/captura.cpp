#include "console/ui/captura.h"
#include "console/ui/frm_vortelo.h"
#include "shared/ui/registro_telas.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

void avisa(const QString& texto) { std::fprintf(stderr, "%s\n", qUtf8Printable(texto)); }

bool grava(QWidget& w, const QString& arquivo) {
    if (w.grab().save(arquivo, "PNG")) return true;
    avisa(QStringLiteral("Não foi possível gravar %1").arg(arquivo));
    return false;
}

QWidget* telaVisivel(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible() && qobject_cast<QDialog*>(w)) return w;
    return nullptr;
}

void fecha(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    else w->close();
}

bool capturaTela(FRM_VORTELO& janela, const QString& pedido, const QString& arquivo, const PedidoCaptura& captura) {
    const int esperaMs = captura.esperaTelaMs;
    const bool conferencia = TelaRegistrada(pedido);
    const QString nome = conferencia ? pedido : pedido.section(u':', 0, 0);
    if (!conferencia && !captura.abreDialogo) {
        avisa(QStringLiteral("Tela desconhecida: %1").arg(pedido));
        return false;
    }
    // The screen runs its own modal loop: a timer of this loop's caller looks at it meanwhile.
    bool abriu = false, gravou = false, demonstrando = false;
    QElapsedTimer desdeInicio, desdeAbertura;
    desdeInicio.start();
    const DemonstracaoTela demonstracao = DemonstracaoDe(nome);
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // The demo's action yields to this loop while it works: the picture waits for its end.
        if (demonstrando) return;
        QWidget* tela = telaVisivel(nome);
        if (!abriu) {
            // A message shown before the screen (one that then does not open) must not wait for ever.
            if (!tela) {
                QWidget* m = QApplication::activeModalWidget();
                if (m && desdeInicio.elapsed() > std::max(esperaMs, 1000)) fecha(m);
                return;
            }
            abriu = true;
            if (demonstracao) {
                demonstrando = true;
                demonstracao(qobject_cast<QDialog*>(tela));
                demonstrando = false;
            }
            desdeAbertura.start();
        }
        if (tela && desdeAbertura.elapsed() < esperaMs) return;
        if (tela && !gravou) gravou = grava(*tela, arquivo);
        // Messages its load showed over it go first, then the screen itself.
        if (QWidget* m = QApplication::activeModalWidget()) fecha(m);
    });
    vigia.start();
    if (conferencia) {
        janela.abreTelaConferencia(nome);
    } else {
        // Kept from the scheduler as a check screen is, so no run starts under it.
        janela.Frame1->setEnabled(false);
        janela.TIMER_VERIF->stop();
        const bool conhecido = captura.abreDialogo(pedido, &janela);
        janela.religaAgendador();
        if (!conhecido) {
            vigia.stop();
            avisa(QStringLiteral("Tela desconhecida: %1").arg(pedido));
            return false;
        }
    }
    vigia.stop();
    if (!abriu) avisa(QStringLiteral("A tela %1 não abriu").arg(nome));
    return abriu && gravou;
}

}  // namespace

std::optional<std::pair<QString, QString>> LeTelaCaptura(const QString& opcao) {
    const qsizetype igual = opcao.indexOf(QLatin1Char('='));
    if (igual <= 0 || igual == opcao.size() - 1) return std::nullopt;
    return std::make_pair(opcao.left(igual), opcao.mid(igual + 1));
}

bool Captura(FRM_VORTELO& janela, const PedidoCaptura& pedido) {
    bool ok = true;
    if (!pedido.janela.isEmpty()) ok = grava(janela, pedido.janela) && ok;
    for (const auto& [nome, arquivo] : pedido.telas) ok = capturaTela(janela, nome, arquivo, pedido) && ok;
    return ok;
}
