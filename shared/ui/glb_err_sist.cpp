/*
 * Builds and runs the error dialog used by the error policy. The layout is placed in twips through
 * the kit helpers, and carrega fills the texts. Each button either swaps what is shown or stores
 * an answer and closes the dialog. The dialog opens at the short height with the details box
 * hidden, and Detalhes switches between the two heights. A half-second timer blinks the error
 * picture until the dialog closes; closing by any path stops it and puts the pointer back to the
 * arrow.
 */
#include "shared/ui/glb_err_sist.h"
#include "platform/ui/kit_tela.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// Q_INIT_RESOURCE must be used outside any namespace; the pictures live in a static library.
static void iniciaRecursosImagens() { Q_INIT_RESOURCE(recursos); }

QPixmap FiguraErro() {
    // The function-local static runs the resource registration on the first call only; later calls
    // just load the picture.
    static const bool iniciado = (iniciaRecursosImagens(), true);
    Q_UNUSED(iniciado);
    return QPixmap(QStringLiteral(":/imagens/erro.png"));
}

namespace {

using kit::pixels;

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica, int esquerda, int largura) {
    // Every button sits on the same row, 1995 twips from the top and 360 twips high; only the left
    // edge and the width differ.
    auto* b = kit::botao(pai, nome, texto, {esquerda, 1995, largura, 360});
    b->setToolTip(dica);
    return b;
}

QPlainTextEdit* caixaTexto(QWidget* pai, const char* nome, const kit::Twips& onde) {
    auto* t = kit::caixaTextoMultilinha(pai, nome, onde);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return t;
}

// The texts come with CR LF line ends; the text boxes want bare line feeds.
QString semCr(QString s) { return s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

}  // namespace

// The window flags leave only a title bar with its system menu and close box, and the size stays
// fixed.
GLB_ERR_SIST::GLB_ERR_SIST(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("GLB_ERR_SIST"));
    // The layout was drawn for an 8-point face; larger desktop defaults would cut the captions.
    QFont pequena = font();
    pequena.setPointSizeF(8);
    setFont(pequena);

    // imgFigura is scaled into a square of 480 by 480 twips, and its picture also becomes the
    // window icon.
    imgFigura = kit::rotulo(this, "imgFigura", {}, {30, 330, 480, 480});
    imgFigura->setPixmap(FiguraErro());
    imgFigura->setScaledContents(true);
    setWindowIcon(QIcon(imgFigura->pixmap()));

    lblErro = caixaTexto(this, "lblErro", {600, 30, 5295, 1590});

    lblVersion = kit::rotulo(this, "lblVersion");
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont fonte(QStringLiteral("Times New Roman"));
    fonte.setPointSizeF(9.75);
    fonte.setBold(true);
    lblVersion->setFont(fonte);
    kit::corTexto(lblVersion, kit::cor(0x00FF0000));

    BTN_SQL = botao(this, "BTN_SQL", QStringLiteral("S&ql"), QStringLiteral("Visualizar consulta banco de dados"), 30, 840);
    btnRepetir = botao(this, "btnRepetir", QStringLiteral("Repe&tir"), QStringLiteral("Repetir tarefa"), 915, 900);
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("&Cancelar"), QStringLiteral("Cancelar Tarefa"), 1875, 930);
    btnAbortar = botao(this, "btnAbortar", QStringLiteral("A&bortar"), QStringLiteral("Encerrar sistema"), 2850, 960);
    btnDetalhes = botao(this, "btnDetalhes", QStringLiteral("D&etalhes"), QStringLiteral("Detalhes do erro"), 3870, 960);
    btnParamConexao = botao(this, "btnParamConexao", QStringLiteral("P&ar.Conexão"), QStringLiteral("Detalhes do erro"), 4920, 1050);

    // txtErro spans from twip 2760 to twip 4605 from the top, which is lower than the short
    // height, so it fits only when the details are shown.
    txtErro = caixaTexto(this, "txtErro", {30, 2760, 5850, 1845});
    txtErro->setReadOnly(true);
    kit::corFundo(txtErro, kit::cor(0x00C0FFFF));
    kit::corTexto(txtErro, kit::cor(0x00FF0000));
    // It is disabled so it takes no focus until Detalhes enables it.
    txtErro->setEnabled(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer flips the picture every 500 ms, so the picture is shown for half a second and
    // hidden for half a second.
    Timer1->setInterval(500);

    connect(BTN_SQL, &QPushButton::clicked, this, &GLB_ERR_SIST::BTN_SQL_Click);
    connect(btnRepetir, &QPushButton::clicked, this, &GLB_ERR_SIST::btnRepetir_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &GLB_ERR_SIST::btnCancelar_Click);
    connect(btnAbortar, &QPushButton::clicked, this, &GLB_ERR_SIST::btnAbortar_Click);
    connect(btnDetalhes, &QPushButton::clicked, this, &GLB_ERR_SIST::btnDetalhes_Click);
    connect(btnParamConexao, &QPushButton::clicked, this, &GLB_ERR_SIST::btnParamConexao_Click);
    connect(Timer1, &QTimer::timeout, this, &GLB_ERR_SIST::Timer1_Timer);

    // Load: version, details hidden, empty explanation, centred.
    defineVersao(TextoVersao());
    // The height is set before CentralizaForm so that the centring uses the final size.
    defineAltura(AlturaSemDetalhes);
    lblErro->clear();
    CentralizaForm(this);
    // The timer starts here and is stopped only in done.
    Timer1->start();
}

void GLB_ERR_SIST::carrega(const DadosDialogoErro& dados) {
    setWindowTitle(dados.titulo);
    lblErro->setPlainText(semCr(dados.explicacao));
    txtErro->setPlainText(semCr(dados.detalhe));
    ultimoSql_ = dados.ultimoSql;
    // An empty versao keeps the text set in the constructor.
    if (!dados.versao.isEmpty()) defineVersao(dados.versao);
}

void GLB_ERR_SIST::defineVersao(const QString& texto) {
    lblVersion->setText(texto);
    // Right-aligned against the text box above; a longer version grows to the left.
    const int largura = std::max(pixels(1065), lblVersion->fontMetrics().horizontalAdvance(texto) + 4);
    lblVersion->setGeometry(pixels(600 + 5295) - largura, pixels(1740), largura, pixels(255));
}

void GLB_ERR_SIST::defineAltura(int twips) {
    // For example, the short height of 2925 is above txtErro's bottom at 4605 twips, so the box is
    // hidden; the tall height of 5145 reaches past it, so the box shows.
    setFixedSize(pixels(LarguraTwips), pixels(twips));
    // Only whole: a strip of it under the buttons would read as a broken window.
    txtErro->setVisible(height() > txtErro->geometry().bottom());
}

int GLB_ERR_SIST::alturaTwips() const { return kit::twips(height()); }

void GLB_ERR_SIST::responde(const QString& r) {
    resposta_ = r;
    // accept() goes through done, which stops the timer and restores the pointer; the close box
    // reaches done by reject and leaves resposta_ at CANCELAR.
    accept();
}

// The last SQL replaces the explanation in the upper box, and the explanation is not put back.
void GLB_ERR_SIST::BTN_SQL_Click() { lblErro->setPlainText(semCr(ultimoSql_)); }
void GLB_ERR_SIST::btnRepetir_Click() { responde(QStringLiteral("REPETIR")); }
void GLB_ERR_SIST::btnCancelar_Click() { responde(QStringLiteral("CANCELAR")); }
// The error policy ends the program once the dialog has given its answer.
void GLB_ERR_SIST::btnAbortar_Click() { responde(QStringLiteral("ABORTAR")); }
// TrataErro returns false for this answer, the same as for CANCELAR.
void GLB_ERR_SIST::btnParamConexao_Click() { responde(QStringLiteral("CONEXAO")); }

void GLB_ERR_SIST::btnDetalhes_Click() {
    // The current height decides the state, so the first click, made at 2925, opens the details.
    if (alturaTwips() >= AlturaComDetalhes) {
        txtErro->setEnabled(false);
        defineAltura(AlturaSemDetalhes);
        btnDetalhes->setText(QStringLiteral("&Detalhes >>"));
    } else {
        txtErro->setEnabled(true);
        defineAltura(AlturaComDetalhes);
        btnDetalhes->setText(QStringLiteral("&Detalhes <<"));
    }
}

// Hiding and showing the picture in turn makes it blink.
void GLB_ERR_SIST::Timer1_Timer() { imgFigura->setHidden(!imgFigura->isHidden()); }

void GLB_ERR_SIST::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    DefineFoco(btnCancelar);
}

bool GLB_ERR_SIST::event(QEvent* e) {
    // Each time the window becomes active again, the focus goes back to Cancelar through
    // DefineFoco, which passes over a disabled or hidden button.
    if (e->type() == QEvent::WindowActivate) DefineFoco(btnCancelar);
    return QDialog::event(e);
}

void GLB_ERR_SIST::done(int r) {
    // The timer is stopped first so that no blink runs on a closing dialog.
    Timer1->stop();
    CursorNormal();
    QDialog::done(r);
}
