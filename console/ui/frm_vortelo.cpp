/*
 * The main window. It builds its controls in code, places them by fixed geometry and mirrors the
 * outputs of PainelPrincipal into its labels, progress bar and log. The scheduled time typed in
 * MSK_HORA_ESP is sent back to the panel. TIMER_VERIF calls the scheduler every 500 ms once
 * carrega has started it. Each tool panel and check screen stops the timer and disables Frame1,
 * and religaAgendador gives both back when no panel is left open. Minimising with a system tray
 * available hides the window behind the tray icon; a double click there restores it.
 */
#include "console/ui/frm_vortelo.h"
#include "platform/ui/kit_tela.h"
#include "console/inicio.h"
#include "console/ferramentas.h"
#include "shared/painel_principal.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/registro_telas.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QDialog>
#include <QPointer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include "console/agenda.h"
#include "shared/relogio.h"
#include <QVBoxLayout>
#include <functional>

namespace {
const QColor Vermelho = kit::cor(0x000000FF);
const QColor AzulEscuro = kit::cor(0x00800000);
const QColor Azul = kit::cor(0x00FF0000);
const QColor AmareloClaro = kit::cor(0x0080FFFF);
// Margem is the gap in pixels around and between the frames. LarguraMinima is the narrowest width
// the window may have.
constexpr int Margem = 6;
constexpr int LarguraMinima = 760;
// Lines the critical error may take before it is cut (the whole text then in its tip).
constexpr int LinhasErro = 2;

// Status texts change all the time: they must not push the layout around, and an empty label
// keeps its line.
QLabel* status(QLabel* l, const char* nome, int linhas = 1) {
    l->setObjectName(QLatin1String(nome));
    // An ignored horizontal size keeps a long text from widening the layout. The fixed vertical
    // size keeps the row height steady.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // One line's height plus one line spacing for each extra line, plus 2. With a height of 16 and
    // a spacing of 17, two lines give 35.
    l->setMinimumHeight(l->fontMetrics().height() + (linhas - 1) * l->fontMetrics().lineSpacing() + 2);
    return l;
}

QLabel* rotulo(QWidget* pai, const char* nome) { return status(new QLabel(pai), nome); }

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = kit::botao(pai, nome, texto);
    // Without auto-default, a focused button does not click on Enter.
    b->setAutoDefault(false);
    return b;
}

// The number boxes of the release panel: the whole text selected (and light yellow) on entering,
// only digits, Backspace, comma and point typed, and for TXT_CD the lookup on leaving.
class CaixaNumerica : public QObject {
public:
    // Parented to the box, so the filter is deleted with it. aoSair may be empty, as it is for the
    // branch box.
    CaixaNumerica(QLineEdit* caixa, std::function<void(Qt::FocusReason)> aoSair = {})
        : QObject(caixa), aoSair_(std::move(aoSair)) {
        caixa->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        switch (e->type()) {
        // Selecting on focus-in means a new number replaces the old one instead of being appended
        // to it.
        case QEvent::FocusIn: SelecionaTexto(static_cast<QWidget*>(alvo), static_cast<QFocusEvent*>(e)->reason()); break;
        case QEvent::FocusOut:
            if (aoSair_) aoSair_(static_cast<QFocusEvent*>(e)->reason());
            break;
        case QEvent::KeyPress: {
            // Control characters (Enter, Ctrl+C) are the window's and the box's own business.
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // Keys without exactly one printable character (arrows, Delete, Enter, Ctrl
            // combinations) pass untouched to the box and the window.
            if (t.size() != 1 || t[0].unicode() < 32) break;
            int KeyAscii = t[0].unicode();
            // FiltraTeclaNumerica rejects a character by setting KeyAscii to 0.
            FiltraTeclaNumerica(KeyAscii, 0);
            // Returning true swallows the key, so the box never sees a rejected character.
            if (KeyAscii == 0) return true;
            break;
        }
        default: break;
        }
        // Every other event, focus events included, still reaches the box.
        return false;
    }

private:
    std::function<void(Qt::FocusReason)> aoSair_;
};

// A label and its box, side by side in a grid row.
void linhaGrade(QGridLayout* g, int linha, QLabel* rotulo, QWidget* campo) {
    // The buddy lets the mnemonic of the label move the focus to its box.
    rotulo->setBuddy(campo);
    g->addWidget(rotulo, linha, 0);
    g->addWidget(campo, linha, 1);
}
}  // namespace

// CustomizeWindowHint with only these hints gives a title bar, a system menu and a close button.
// No minimise or maximise buttons are requested. The three steps depend on their order:
// conectaPainel needs the widgets, and dispoe needs the finished layouts for their size hints.
FRM_VORTELO::FRM_VORTELO(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FRM_VORTELO"));
    setWindowTitle(QStringLiteral("Vortelo"));
    setWindowIcon(QIcon(QStringLiteral(":/imagens/icone.png")));
    montaControles();
    conectaPainel();
    dispoe();
    // Every key typed in the window passes here first: upper case, Enter as Tab.
    new FiltroTrataTecla(this, 0);
}

// The tray icon is removed before the window goes.
FRM_VORTELO::~FRM_VORTELO() { removeIconeBandeja(); }

void FRM_VORTELO::montaControles() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    // The tool buttons live in Frame1, so disabling Frame1 takes them all out at once.
    CMD_IMPORT = botao(Frame1, "CMD_IMPORT", QStringLiteral("Importar"));
    CmdGerarAqEndereco = botao(Frame1, "CmdGerarAqEndereco", QStringLiteral("Arquivo Endereço"));
    CmdSolicitacao = botao(Frame1, "CmdSolicitacao", QStringLiteral("Solicitação"));
    CMD_REENVIA_PED_WMS = botao(Frame1, "CMD_REENVIA_PED_WMS", QStringLiteral("Reenviar Pedido"));
    CMD_MINIMIZAR = botao(Frame1, "CMD_MINIMIZAR", QStringLiteral("Mini&mizar"));
    CMD_VIS_LOG = botao(Frame1, "CMD_VIS_LOG", QStringLiteral("Visualizar log"));
    CmdReconferir = botao(Frame1, "CmdReconferir", QStringLiteral("Integração ressuprimento (checkOut)"));
    CmdConferenciaIntegracaoEntrada =
        botao(Frame1, "CmdConferenciaIntegracaoEntrada", QStringLiteral("Conferência Nota Entrada integrada"));
    CmdComparaEstoque = botao(Frame1, "CmdComparaEstoque", QStringLiteral("Análise de estoque ERP x Wms"));
    CmdComparaEndereco = botao(Frame1, "CmdComparaEndereco", QStringLiteral("Análise de endereço ERP x Wms"));
    // This button is a child of the window, not of Frame1. It is placed by dispoe below Frame1,
    // and disabling Frame1 leaves it enabled; only ferramentasHabilitadasMudou turns it off.
    CmdRetransmitirPedido = botao(this, "CmdRetransmitirPedido", QStringLiteral("Divergências Pedidos Ambrel x Wms"));

    auto* lblProxima = new QLabel(QStringLiteral("Próxima Consolidação:"), Frame1);
    lblProxima->setObjectName(QStringLiteral("LBL_PROXIMA_CONSOLIDACAO"));
    MSK_HORA_ESP = new QLineEdit(Frame1);
    MSK_HORA_ESP->setObjectName(QStringLiteral("MSK_HORA_ESP"));
    // Each 9 requires a digit, and text() comes with the colon, as in "14:30".
    MSK_HORA_ESP->setInputMask(QStringLiteral("99:99"));
    MSK_HORA_ESP->setAlignment(Qt::AlignCenter);
    // Wide enough for "00:00" plus room for the frame.
    MSK_HORA_ESP->setFixedWidth(MSK_HORA_ESP->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 24);
    lblProxima->setBuddy(MSK_HORA_ESP);

    LBL_HORA_SERVER = rotulo(Frame1, "LBL_HORA_SERVER");
    LBL_VERSAO = rotulo(Frame1, "LBL_VERSAO");
    LBL_VERSAO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_VERSAO->setToolTip(QStringLiteral("Versão do vortelo"));
    kit::corTexto(LBL_VERSAO, Vermelho);
    LBL_INF = rotulo(Frame1, "LBL_INF");
    kit::corTexto(LBL_INF, Vermelho);
    kit::negrito(LBL_INF);
    LBL_NR_REGISTRO = rotulo(Frame1, "LBL_NR_REGISTRO");
    kit::negrito(LBL_NR_REGISTRO);
    LBL_LENDO_PRODUTO = rotulo(Frame1, "LBL_LENDO_PRODUTO");
    kit::negrito(LBL_LENDO_PRODUTO);
    LBL_PERC = rotulo(Frame1, "LBL_PERC");
    kit::corTexto(LBL_PERC, AzulEscuro);
    kit::negrito(LBL_PERC, 1.6);
    // rotulo took its minimum height from the normal font, so it is set again after the font was
    // enlarged.
    LBL_PERC->setMinimumHeight(LBL_PERC->fontMetrics().height() + 2);
    LBL_PERC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_PERC->setFixedWidth(LBL_PERC->fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 8);
    // Its width is fixed: an ignored size would let the bar beside it take its place.
    LBL_PERC->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    LBL_INFO_INTEGRA_AJUSTE = rotulo(Frame1, "LBL_INFO_INTEGRA_AJUSTE");
    LBL_INFO_INTEGRA_AJUSTE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kit::corTexto(LBL_INFO_INTEGRA_AJUSTE, Vermelho);
    // Provider descriptions run long: the whole width and two lines, wrapped; past that, cut with
    // the whole text in the tip.
    LBL_ERRO = new kit::RotuloAjustado(Frame1);
    kit::negrito(LBL_ERRO);
    // status runs after the bold font was set, so the height for two lines uses the bold font's
    // metrics.
    status(LBL_ERRO, "LBL_ERRO", LinhasErro);
    LBL_ERRO->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    kit::corTexto(LBL_ERRO, Vermelho);
    LBL_ULT_CONSD = rotulo(Frame1, "LBL_ULT_CONSD");
    LBL_TMP = rotulo(Frame1, "LBL_TMP");

    ProgressBar1 = new QProgressBar(Frame1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    // Upper part: schedule line, operator's buttons, status lines, check screens.
    auto* v = new QVBoxLayout(Frame1);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(4);
    auto* linhaHora = new QHBoxLayout;
    linhaHora->addWidget(lblProxima);
    linhaHora->addWidget(MSK_HORA_ESP);
    linhaHora->addSpacing(12);
    linhaHora->addWidget(LBL_HORA_SERVER, 1);
    linhaHora->addWidget(LBL_VERSAO, 1);
    v->addLayout(linhaHora);
    // A row of widgets sharing the width equally; a widget given with 0 keeps its own width.
    auto linha = [v](std::initializer_list<std::pair<QWidget*, int>> itens) {
        auto* h = new QHBoxLayout;
        for (const auto& [w, fator] : itens) h->addWidget(w, fator);
        v->addLayout(h);
    };
    linha({{CMD_IMPORT, 1}, {CmdGerarAqEndereco, 1}, {CmdSolicitacao, 1}, {CMD_REENVIA_PED_WMS, 1}, {CMD_MINIMIZAR, 1}, {CMD_VIS_LOG, 1}});
    v->addSpacing(2);
    v->addWidget(LBL_INF);
    linha({{LBL_NR_REGISTRO, 1}, {LBL_LENDO_PRODUTO, 1}});
    // The percentage keeps its fixed width and the bar takes the rest of the row.
    linha({{ProgressBar1, 1}, {LBL_PERC, 0}});
    v->addWidget(LBL_INFO_INTEGRA_AJUSTE);
    v->addWidget(LBL_ERRO);
    v->addSpacing(2);
    linha({{LBL_ULT_CONSD, 1}, {LBL_TMP, 1}});
    v->addSpacing(2);
    linha({{CmdReconferir, 1}, {CmdConferenciaIntegracaoEntrada, 1}});
    linha({{CmdComparaEstoque, 1}, {CmdComparaEndereco, 1}});

    // Pop-up panels: captioned containers shown and hidden through their visibility.
    PFormRetransPedWms = new QGroupBox(QStringLiteral("Pedido WMS para retransmição"), Frame1);
    PFormRetransPedWms->setObjectName(QStringLiteral("PFormRetransPedWms"));
    PFormRetransPedWms->hide();
    // A child of the window, not of Frame1, so it stays usable while Frame1 is disabled under it.
    PFSolicitacao = new QGroupBox(QStringLiteral("Liberar solicitação para o WMS Grupo Zelvo"), this);
    PFSolicitacao->setObjectName(QStringLiteral("PFSolicitacao"));
    PFSolicitacao->hide();
    montaPaineis();

    Frame2 = new QGroupBox(QStringLiteral("Log de erros"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    kit::negrito(Frame2);
    CMD_LIMPA_LOG = botao(Frame2, "CMD_LIMPA_LOG", QStringLiteral("Limpar log"));
    TXT_LOG = new QPlainTextEdit(Frame2);
    TXT_LOG->setObjectName(QStringLiteral("TXT_LOG"));
    TXT_LOG->setReadOnly(true);
    {
        // The frame's caption is bold, its button is not.
        QFont f = CMD_LIMPA_LOG->font();
        f.setBold(false);
        CMD_LIMPA_LOG->setFont(f);
        kit::corFundo(TXT_LOG, AmareloClaro);
        kit::corTexto(TXT_LOG, Azul);
        kit::negrito(TXT_LOG);
    }
    auto* v2 = new QVBoxLayout(Frame2);
    v2->setContentsMargins(8, 8, 8, 8);
    auto* linhaLimpa = new QHBoxLayout;
    linhaLimpa->addWidget(CMD_LIMPA_LOG);
    linhaLimpa->addStretch(1);
    v2->addLayout(linhaLimpa);
    v2->addWidget(TXT_LOG, 1);

    // Created here but started only in carrega.
    TIMER_VERIF = new QTimer(this);
    TIMER_VERIF->setObjectName(QStringLiteral("TIMER_VERIF"));
    TIMER_VERIF->setInterval(500);

    connect(TIMER_VERIF, &QTimer::timeout, this, &FRM_VORTELO::TIMER_VERIF_Timer);
    connect(CMD_IMPORT, &QPushButton::clicked, this, &FRM_VORTELO::CMD_IMPORT_Click);
    connect(CMD_VIS_LOG, &QPushButton::clicked, this, &FRM_VORTELO::CMD_VIS_LOG_Click);
    connect(CMD_LIMPA_LOG, &QPushButton::clicked, this, &FRM_VORTELO::CMD_LIMPA_LOG_Click);
    connect(CMD_MINIMIZAR, &QPushButton::clicked, this, &FRM_VORTELO::CMD_MINIMIZAR_Click);
    connect(CmdGerarAqEndereco, &QPushButton::clicked, this, &FRM_VORTELO::CmdGerarAqEndereco_Click);
    connect(CmdSolicitacao, &QPushButton::clicked, this, &FRM_VORTELO::CmdSolicitacao_Click);
    connect(CMD_REENVIA_PED_WMS, &QPushButton::clicked, this, &FRM_VORTELO::CMD_REENVIA_PED_WMS_Click);
    // Each check screen button and the name of the registered screen it opens.
    const std::pair<QPushButton*, QString> telas[] = {
        {CmdReconferir, QStringLiteral("ESTOQUE_RESSUPRIMENTO_INTEGRADO")},
        {CmdRetransmitirPedido, QStringLiteral("ESTOQUE_DIVERGENCIA_RESSUPRIMENTO")},
        {CmdComparaEndereco, QStringLiteral("EST_END_DISP_CONS")},
        {CmdComparaEstoque, QStringLiteral("EST_ESTOQUE")},
        {CmdConferenciaIntegracaoEntrada, QStringLiteral("ESTOQUE_NOTA_ENTRADA")},
    };
    // nome is captured by value, so each lambda keeps its own screen name after the array is gone.
    for (const auto& [b, nome] : telas) connect(b, &QPushButton::clicked, this, [this, nome] { abreTelaConferencia(nome); });
}

void FRM_VORTELO::montaPaineis() {
    for (QGroupBox* painel : {PFormRetransPedWms, PFSolicitacao}) {
        painel->setAutoFillBackground(true);  // it covers what lies below it
        kit::negrito(painel);
    }
    // A bold font on the panel passes to its children, so each control gets a non-bold copy of its
    // own font.
    auto normal = [](QWidget* w) {
        // The panel's caption is bold, its controls are not.
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
        return w;
    };

    LblPedidoWms = new QLabel(QStringLiteral("Pedido no WMS"), PFormRetransPedWms);
    LblPedidoWms->setObjectName(QStringLiteral("LblPedidoWms"));
    TXT_PEDIDO_WMS = new QLineEdit(PFormRetransPedWms);
    TXT_PEDIDO_WMS->setObjectName(QStringLiteral("TXT_PEDIDO_WMS"));
    CMD_PED_WMS_OK = botao(PFormRetransPedWms, "CMD_PED_WMS_OK", QStringLiteral("OK"));
    CMD_PED_WMS_CANCELAR = botao(PFormRetransPedWms, "CMD_PED_WMS_CANCELAR", QStringLiteral("CANCELAR"));
    for (QWidget* w : std::initializer_list<QWidget*>{LblPedidoWms, TXT_PEDIDO_WMS, CMD_PED_WMS_OK, CMD_PED_WMS_CANCELAR})
        normal(w);
    auto* gr = new QGridLayout(PFormRetransPedWms);
    gr->setContentsMargins(10, 10, 10, 10);
    linhaGrade(gr, 0, LblPedidoWms, TXT_PEDIDO_WMS);
    auto* botoesR = new QHBoxLayout;
    botoesR->addStretch(1);
    botoesR->addWidget(CMD_PED_WMS_OK);
    botoesR->addWidget(CMD_PED_WMS_CANCELAR);
    // The button row spans both columns. The stretch of the empty row below keeps the content at
    // the top.
    gr->addLayout(botoesR, 1, 0, 1, 2);
    gr->setRowStretch(2, 1);

    auto* lblFilial = new QLabel(QStringLiteral("Filial origem"), PFSolicitacao);
    lblFilial->setObjectName(QStringLiteral("LBL_FILIAL_ORIGEM"));
    auto* lblCd = new QLabel(QStringLiteral("Ressuprimento"), PFSolicitacao);
    lblCd->setObjectName(QStringLiteral("LBL_CD"));
    auto* lblNome = new QLabel(QStringLiteral("Nome fantasia filial destino"), PFSolicitacao);
    lblNome->setObjectName(QStringLiteral("LBL_NOME_FANTASIA"));
    TXT_FILIAL_ORIGEM = new QLineEdit(PFSolicitacao);
    TXT_FILIAL_ORIGEM->setObjectName(QStringLiteral("TXT_FILIAL_ORIGEM"));
    TXT_CD = new QLineEdit(PFSolicitacao);
    TXT_CD->setObjectName(QStringLiteral("TXT_CD"));
    for (QLineEdit* c : {TXT_FILIAL_ORIGEM, TXT_CD})
        c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 16);
    LBL_NM_FANT = new QLabel(PFSolicitacao);
    LBL_NM_FANT->setObjectName(QStringLiteral("LBL_NM_FANT"));
    LBL_NM_FANT->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LBL_INF_INT_WMS = new QLabel(PFSolicitacao);
    LBL_INF_INT_WMS->setObjectName(QStringLiteral("LBL_INF_INT_WMS"));
    CmdGravar = botao(PFSolicitacao, "CmdGravar", QStringLiteral("Gr&avar"));
    CmdFechar = botao(PFSolicitacao, "CmdFechar", QStringLiteral("Fec&har"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblFilial, lblCd, lblNome, TXT_FILIAL_ORIGEM, TXT_CD, LBL_NM_FANT,
                                                      CmdGravar, CmdFechar})
        normal(w);
    // Room for the longest trade name and the WMS line, whatever they hold.
    LBL_NM_FANT->setMinimumWidth(LBL_NM_FANT->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    LBL_NM_FANT->setMinimumHeight(LBL_NM_FANT->fontMetrics().height() + 6);
    kit::corTexto(LBL_INF_INT_WMS, Vermelho);
    LBL_INF_INT_WMS->setMinimumHeight(LBL_INF_INT_WMS->fontMetrics().height() + 2);
    // Sized for a seven-digit WMS order, formatted as TextoOrdemServicoWms formats it.
    LBL_INF_INT_WMS->setMinimumWidth(LBL_INF_INT_WMS->fontMetrics().horizontalAdvance(TextoOrdemServicoWms(9999999)) + 8);
    auto* gs = new QGridLayout(PFSolicitacao);
    gs->setContentsMargins(10, 10, 10, 10);
    linhaGrade(gs, 0, lblFilial, TXT_FILIAL_ORIGEM);
    linhaGrade(gs, 1, lblCd, TXT_CD);
    linhaGrade(gs, 2, lblNome, LBL_NM_FANT);
    gs->addWidget(LBL_INF_INT_WMS, 3, 0, 1, 2);
    auto* botoesS = new QHBoxLayout;
    botoesS->addStretch(1);
    botoesS->addWidget(CmdGravar);
    botoesS->addWidget(CmdFechar);
    gs->addLayout(botoesS, 4, 0, 1, 2);
    gs->setColumnStretch(1, 1);
    gs->setRowStretch(5, 1);
    // Gravar stays disabled until a lookup finds something, and disabled widgets are skipped. So
    // until then Tab goes from TXT_CD straight to Fechar.
    setTabOrder(TXT_FILIAL_ORIGEM, TXT_CD);
    setTabOrder(TXT_CD, CmdGravar);
    setTabOrder(CmdGravar, CmdFechar);

    // The branch box only filters and selects. Leaving it starts no lookup.
    new CaixaNumerica(TXT_FILIAL_ORIGEM);
    new CaixaNumerica(TXT_CD, [this](Qt::FocusReason motivo) {
        // The window losing the activation (a message box over it) is no leaving of the box; a
        // click or the shortcut of "Fec&har" is the operator closing, not asking.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
        if (QApplication::focusWidget() == CmdFechar && (motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason))
            return;
        // After the focus has settled: the lookup may show a message box.
        QTimer::singleShot(0, this, &FRM_VORTELO::TXT_CD_LostFocus);
    });

    // The panel buttons are connected here, with the panels, rather than in montaControles.
    connect(CMD_PED_WMS_OK, &QPushButton::clicked, this, &FRM_VORTELO::CMD_PED_WMS_OK_Click);
    connect(CMD_PED_WMS_CANCELAR, &QPushButton::clicked, this, &FRM_VORTELO::CMD_PED_WMS_CANCELAR_Click);
    connect(CmdGravar, &QPushButton::clicked, this, &FRM_VORTELO::CmdGravar_Click);
    connect(CmdFechar, &QPushButton::clicked, this, &FRM_VORTELO::CmdFechar_Click);
}

void FRM_VORTELO::dispoe() {
    // Width from what the controls need (a larger desktop font widens the window, never cuts a
    // caption); heights from the twips of the drawing.
    const QSize s1 = Frame1->layout()->sizeHint();
    // Example: a hint width of 700 gives max(760, 712) = 760.
    largura_ = qMax(LarguraMinima, s1.width() + 2 * Margem);
    const int larguraInterna = largura_ - 2 * Margem;
    Frame1->setGeometry(Margem, Margem, larguraInterna, s1.height());
    const QSize sb = CmdRetransmitirPedido->sizeHint();
    // The button takes at least half of the inner width. With a window 760 wide the inner width is
    // 748, which gives 370 unless the caption needs more.
    const int larguraDiv = qMax(sb.width() + 16, (larguraInterna - 8) / 2);
    // It is right-aligned, one margin below Frame1.
    CmdRetransmitirPedido->setGeometry(largura_ - Margem - larguraDiv, Frame1->geometry().bottom() + 1 + Margem,
                                       larguraDiv, sb.height());
    // The top of the log frame, and the height of the window with the log hidden plus a margin.
    alturaSuperior_ = CmdRetransmitirPedido->geometry().bottom() + 1 + Margem;
    // The log frame's bottom lands one margin above the window height that shows the log.
    Frame2->setGeometry(Margem, alturaSuperior_, larguraInterna, kit::pixels(AlturaLogVisivel) - alturaSuperior_ - Margem);

    // The pop-up panels cover the middle of their container when shown, as large as they need.
    const QSize r = PFormRetransPedWms->sizeHint();
    // At least half the width and a third of the height of Frame1, but always 16 pixels short of
    // it. It is centred in Frame1's own coordinates.
    const int lr = qMin(Frame1->width() - 16, qMax(r.width(), Frame1->width() / 2));
    const int ar = qMin(Frame1->height() - 16, qMax(r.height(), Frame1->height() / 3));
    PFormRetransPedWms->setGeometry((Frame1->width() - lr) / 2, (Frame1->height() - ar) / 2, lr, ar);
    const QSize sz = PFSolicitacao->sizeHint();
    // The release panel is centred across the window and within the upper part. It is never taller
    // than the upper part minus its margins.
    const int ls = qMin(largura_ - 2 * Margem, qMax(sz.width(), largura_ * 2 / 3));
    const int as = qMin(alturaSuperior_ - 2 * Margem, sz.height());
    PFSolicitacao->setGeometry((largura_ - ls) / 2, Margem + (alturaSuperior_ - 2 * Margem - as) / 2, ls, as);

    // The log starts hidden: its tag is cleared and the height is set to AlturaLogOculto.
    Painel().defineTagVisLog(QString());
    defineAltura(AlturaLogOculto);
}

void FRM_VORTELO::defineAltura(int twips) {
    // A fixed size: the operator cannot resize the window. Only the two twip heights are used.
    setFixedSize(largura_, kit::pixels(twips));
    // Below the upper part the log panel is cut off: it must not take the focus either.
    Frame2->setVisible(kit::pixels(twips) >= Frame2->geometry().bottom());
}

// After connecting the signals, it pulls every current output and the progress once. So texts the
// panel held before the window existed are shown too.
void FRM_VORTELO::conectaPainel() {
    PainelPrincipal& p = Painel();
    connect(&p, &PainelPrincipal::textoMudou, this, &FRM_VORTELO::mostraSaida);
    connect(&p, &PainelPrincipal::progressoMudou, this, &FRM_VORTELO::mostraProgresso);
    connect(&p, &PainelPrincipal::tagVisLogMudou, this,
            [this](const QString& tag) { CMD_VIS_LOG->setProperty("Tag", tag); });
    // The scheduled time: the box shows what the scheduler sets, and what the operator types goes back.
    connect(&p, &PainelPrincipal::horaEsperadaMudou, this, [this](const QString& hora) {
        // The comparison breaks the loop this connection would otherwise close: setText emits
        // textChanged, which goes back to the panel through defineHoraEsperada.
        if (MSK_HORA_ESP->text() != hora) MSK_HORA_ESP->setText(hora);
    });
    // Every change goes to the panel, including each keystroke of the operator and the texts carga
    // sets.
    connect(MSK_HORA_ESP, &QLineEdit::textChanged, &p, &PainelPrincipal::defineHoraEsperada);
    connect(&p, &PainelPrincipal::ferramentasHabilitadasMudou, this, [this](bool h) {
        // Only the tools. Minimising and showing the log stay available, and CMD_IMPORT has its
        // own signal.
        for (QWidget* b : std::initializer_list<QWidget*>{CmdSolicitacao, CmdReconferir, CmdGerarAqEndereco, CmdComparaEndereco,
                                                          CmdComparaEstoque, CmdConferenciaIntegracaoEntrada,
                                                          CmdRetransmitirPedido, CMD_REENVIA_PED_WMS})
            b->setEnabled(h);
    });
    connect(&p, &PainelPrincipal::importarHabilitadoMudou, CMD_IMPORT, &QWidget::setEnabled);
    // Goes through every Saida value below Quantidade.
    for (int i = 0; i < int(Saida::Quantidade); ++i) mostraSaida(Saida(i), p.texto(Saida(i)));
    mostraProgresso(p.progressoValor(), p.progressoMaximo());
}

bool FRM_VORTELO::consolidando() const { return Painel().consolidando(); }

QTime FRM_VORTELO::horaLocal() const { return Agora().time(); }

// Each tick runs the scheduler on the GUI thread, between the window's events.
void FRM_VORTELO::TIMER_VERIF_Timer() { TickAgendador(); }

void FRM_VORTELO::mostraSaida(Saida s, const QString& texto) {
    QLabel* l = nullptr;
    switch (s) {
    case Saida::LBL_INF: l = LBL_INF; break;
    case Saida::LBL_NR_REGISTRO: l = LBL_NR_REGISTRO; break;
    case Saida::LBL_LENDO_PRODUTO: l = LBL_LENDO_PRODUTO; break;
    case Saida::LBL_PERC: l = LBL_PERC; break;
    case Saida::LBL_INFO_INTEGRA_AJUSTE: l = LBL_INFO_INTEGRA_AJUSTE; break;
    // The error label wraps and cuts its text itself, with the whole text in its tip.
    case Saida::LBL_ERRO: LBL_ERRO->defineTexto(texto); return;
    case Saida::LBL_ULT_CONSD: l = LBL_ULT_CONSD; break;
    case Saida::LBL_TMP: l = LBL_TMP; break;
    case Saida::LBL_HORA_SERVER: l = LBL_HORA_SERVER; break;
    case Saida::TXT_LOG:
        // Setting the same log again would only reset the scroll position, so it is skipped. A new
        // text is scrolled to its end.
        if (TXT_LOG->toPlainText() != texto) {
            TXT_LOG->setPlainText(texto);
            TXT_LOG->verticalScrollBar()->setValue(TXT_LOG->verticalScrollBar()->maximum());
        }
        return;
    // Quantidade only counts the outputs; it has no widget.
    case Saida::Quantidade: return;
    }
    if (l) l->setText(texto);
}

void FRM_VORTELO::mostraProgresso(int valor, int maximo) {
    // A maximum of 0 would turn the bar into a busy indicator.
    ProgressBar1->setMaximum(qMax(1, maximo));
    // Example: 150 of 100 shows 100 of 100. A maximum of 0 gives the range 0 to 1 with the value
    // clamped into it.
    ProgressBar1->setValue(qBound(0, valor, ProgressBar1->maximum()));
}

void FRM_VORTELO::carrega() {
    PainelPrincipal& p = Painel();
    // 1. Status lines and the release panel.
    p.defineTexto(Saida::LBL_INFO_INTEGRA_AJUSTE, QString());
    p.defineTexto(Saida::LBL_LENDO_PRODUTO, QString());
    p.defineTexto(Saida::LBL_NR_REGISTRO, QString());
    PFSolicitacao->hide();
    // Empty boxes, both enabled, and Gravar off before anything can be typed.
    preparaSolicitacao();
    // 2. The scheduler; its first tick comes after the load, all being on one thread.
    TIMER_VERIF->start();
    // 3, 4. Start-up settings; a bad one ends the program here.
    EstadoAgenda& a = Agenda();
    a.IntervaloMinutos = LeIntervaloMinutos();
    p.MascaraPedidoWms = LeMascaraPedidoWms();
    // 5. First scheduled time.
    const QTime agora = horaLocal();
    // The current time passes through textChanged to the panel first. The scheduled time set two
    // lines below then replaces it.
    MSK_HORA_ESP->setText(agora.toString(QStringLiteral("hh:mm")));
    a.MinutoAgendado = agora.minute();
    // Example: at 14:10 with 30 minutes the first time is "14:00". With 45 minutes it is "14:55".
    a.HoraProxima = PrimeiraHoraAgendada(agora, a.IntervaloMinutos);
    MSK_HORA_ESP->setText(a.HoraProxima);
    // 6.
    LBL_VERSAO->setText(TextoVersao());
    // 7.
    p.defineProgresso(0, p.progressoMaximo());
    p.defineTexto(Saida::LBL_HORA_SERVER, a.HoraProxima);
    for (Saida s : {Saida::LBL_ULT_CONSD, Saida::LBL_PERC, Saida::LBL_TMP, Saida::LBL_INF, Saida::LBL_ERRO})
        p.defineTexto(s, QString());
    // 8.
    G().CodigoEmpresa = 1;
    // Called for its side effect of storing NomeTerminal; the returned name is not used.
    NomeComputador();
    // 9.
    adicionaIconeBandeja();
}

void FRM_VORTELO::adicionaIconeBandeja() {
    // Calling it again adds no second icon.
    if (bandeja_) return;
    bandeja_ = new QSystemTrayIcon(windowIcon(), this);
    bandeja_->setToolTip(QStringLiteral("Vortelo."));
    connect(bandeja_, &QSystemTrayIcon::activated, this, &FRM_VORTELO::bandejaAtivada);
    // The icon and its connection exist even without a tray; it is only shown where a tray is
    // available.
    if (bandejaDisponivel()) bandeja_->show();
}

void FRM_VORTELO::removeIconeBandeja() {
    if (!bandeja_) return;
    // Hidden before deletion, so no icon is left behind in the tray.
    bandeja_->hide();
    delete bandeja_;
    bandeja_ = nullptr;
}

void FRM_VORTELO::bandejaAtivada(QSystemTrayIcon::ActivationReason motivo) {
    // Nothing that happens on the icon may take the program down.
    try {
        if (motivo == QSystemTrayIcon::DoubleClick) restauraJanela();
    } catch (const ProgramaEncerrado&) {
        // Only the end of the program goes through. Every other exception stops here.
        throw;
    } catch (...) {
    }
}

void FRM_VORTELO::escondeJanela() {
    // With a tray the window hides behind the icon. Without one it is only minimised, so the
    // taskbar can still bring it back. A window already minimised is left as it is.
    if (bandejaDisponivel())
        hide();
    else if (!isMinimized())
        showMinimized();
}

void FRM_VORTELO::restauraJanela() {
    // Clears the minimised flag first, so showNormal also restores a window that was minimised and
    // then hidden.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    showNormal();
    raise();
    activateWindow();
}

void FRM_VORTELO::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Only a change into the minimised state, and only where a tray can bring the window back.
    if (e->type() != QEvent::WindowStateChange || !isMinimized() || !bandejaDisponivel()) return;
    // Hidden once the state change has gone through, not in the middle of it.
    QTimer::singleShot(0, this, [this] {
        // Checked again, because the state may have changed before the deferred call runs.
        if (isMinimized() && bandejaDisponivel()) hide();
    });
}

void FRM_VORTELO::closeEvent(QCloseEvent* e) {
    // While a consolidation runs, closing is refused with a message and the window stays.
    if (consolidando()) {
        e->ignore();
        MsgInformacao(QStringLiteral("Aguarde o fim da consolidação para fechar o Vortelo."));
        return;
    }
    // The timer is stopped before accepting, so no tick starts while the window closes.
    TIMER_VERIF->stop();
    removeIconeBandeja();
    e->accept();
}

void FRM_VORTELO::CMD_IMPORT_Click() {
    Ampulheta();
    // Through textChanged the scheduled time becomes the current time, and CedeVez then lets
    // pending events run.
    MSK_HORA_ESP->setText(horaLocal().toString(QStringLiteral("hh:mm")));
    CedeVez();
    CursorNormal();
}

void FRM_VORTELO::CMD_VIS_LOG_Click() {
    // A tag worth 0 means the log is hidden, so the click shows it. Any other value hides it.
    if (ValorNumerico(Painel().tagVisLog()) == 0) {
        CMD_VIS_LOG->setText(QStringLiteral("Ocultar Log"));
        Painel().defineTagVisLog(QStringLiteral("1"));
        defineAltura(AlturaLogVisivel);
    } else {
        CMD_VIS_LOG->setText(QStringLiteral("Visualizar Log"));
        Painel().defineTagVisLog(QStringLiteral("0"));
        defineAltura(AlturaLogOculto);
    }
}

// Cleared in the panel, which sends the empty text back through textoMudou.
void FRM_VORTELO::CMD_LIMPA_LOG_Click() { Painel().defineTexto(Saida::TXT_LOG, QString()); }

void FRM_VORTELO::CMD_MINIMIZAR_Click() { escondeJanela(); }

// isHidden only looks at the panels themselves, not at their parents.
bool FRM_VORTELO::painelAberto() const { return !PFSolicitacao->isHidden() || !PFormRetransPedWms->isHidden(); }

void FRM_VORTELO::religaAgendador() {
    // Frame1 comes back only when the release panel is closed. The timer comes back only when both
    // panels are closed.
    Frame1->setEnabled(PFSolicitacao->isHidden());
    if (!painelAberto()) TIMER_VERIF->start();
}

void FRM_VORTELO::abreTelaConferencia(const QString& nomeTela) {
    // Disabled and stopped before the modal loop, so no tick and no other tool starts under the
    // screen.
    Frame1->setEnabled(false);
    TIMER_VERIF->stop();
    abreTela(nomeTela);
    religaAgendador();
}

void FRM_VORTELO::abreTela(const QString& nomeTela) {
    // Guarded: a screen may delete itself on closing.
    QPointer<QDialog> tela = CriaTela(nomeTela, this);
    // CriaTela may give no screen for the name, and then nothing is opened.
    if (!tela) return;
    tela->setWindowModality(Qt::ApplicationModal);
    tela->exec();
    // delete on a null pointer does nothing, which covers a screen that already deleted itself.
    delete tela.data();
}

// Retransmission panel ------------------------------------------------------------------------

void FRM_VORTELO::CMD_REENVIA_PED_WMS_Click() {
    // Frame1 stays enabled, since this panel is its child. Only the timer is held while the panel
    // is open.
    PFormRetransPedWms->show();
    PFormRetransPedWms->raise();
    TIMER_VERIF->stop();
    DefineFoco(TXT_PEDIDO_WMS);
}

void FRM_VORTELO::CMD_PED_WMS_CANCELAR_Click() {
    PFormRetransPedWms->hide();
    religaAgendador();
}

void FRM_VORTELO::CMD_PED_WMS_OK_Click() {
    // An unreadable number warns, gives the focus back to the box and sends nothing.
    const std::optional<qint32> pedido = NumeroDigitado(TXT_PEDIDO_WMS->text());
    if (!pedido) {
        AvisaNumeroInvalido(DigitarPedido);
        DefineFoco(TXT_PEDIDO_WMS);
        return;
    }
    // The panel stays open with the number, ready for the next order.
    RetransmitePedido(*pedido);
}

// Release panel -------------------------------------------------------------------------------

void FRM_VORTELO::preparaSolicitacao() {
    // Undoes what a found lookup locked. LBL_INF_INT_WMS is not cleared here.
    TXT_FILIAL_ORIGEM->setEnabled(true);
    TXT_CD->setEnabled(true);
    LBL_NM_FANT->clear();
    CmdGravar->setEnabled(false);
}

void FRM_VORTELO::CmdSolicitacao_Click() {
    // Opened again after a lookup, it waits for typing: "Gr&avar" off until a new one is found.
    preparaSolicitacao();
    // The panel stays usable: it is a child of the window, not of the Frame1 being disabled.
    PFSolicitacao->show();
    PFSolicitacao->raise();
    Frame1->setEnabled(false);
    TIMER_VERIF->stop();
    // Clearing the text does not move the focus, so no lookup starts here.
    TXT_FILIAL_ORIGEM->clear();
    TXT_CD->clear();
    LBL_NM_FANT->clear();
    LBL_INF_INT_WMS->clear();
    DefineFoco(TXT_FILIAL_ORIGEM);
}

void FRM_VORTELO::TXT_CD_LostFocus() {
    // Once per leaving: not while a lookup (or its warning) is at work, not after the panel closed
    // or the replenishment was found.
    if (buscando_ || PFSolicitacao->isHidden() || !TXT_CD->isEnabled()) return;
    // Nothing typed yet: nothing to look up, as when nothing is found.
    if (TXT_CD->text().trimmed().isEmpty()) return;
    // The flag stays set through the warnings and the lookup, so a FocusOut those boxes cause adds
    // no second lookup.
    buscando_ = true;
    struct Fim {
        bool& b;
        // Clears the flag on every return, and also when an exception leaves the method.
        ~Fim() { b = false; }
    } fim{buscando_};
    // The branch is checked first, so a bad branch warns only about the branch.
    const std::optional<qint32> filial = NumeroDigitado(TXT_FILIAL_ORIGEM->text());
    if (!filial) {
        AvisaNumeroInvalido(DigitarFilial);
        DefineFoco(TXT_FILIAL_ORIGEM);
        return;
    }
    const std::optional<qint32> controle = NumeroDigitado(TXT_CD->text());
    if (!controle) {
        AvisaNumeroInvalido(DigitarRessuprimento);
        DefineFoco(TXT_CD);
        return;
    }
    const Ressuprimento r = BuscaRessuprimento(*filial, *controle);
    // Nothing found: the boxes stay enabled for another try.
    if (!r.encontrado) return;
    // Kept for CmdGravar, which releases what was found, not whatever the boxes hold.
    filialBuscada_ = *filial;
    ressuprimentoBuscado_ = *controle;
    TXT_FILIAL_ORIGEM->setEnabled(false);
    // A disabled TXT_CD makes every later call return at the guard until the panel is reset.
    TXT_CD->setEnabled(false);
    LBL_NM_FANT->setText(r.nomeFantasia);
    // Release is offered only when no WMS order exists yet. Otherwise the order number is shown.
    CmdGravar->setEnabled(!r.pedidoWms);
    if (r.pedidoWms) LBL_INF_INT_WMS->setText(TextoOrdemServicoWms(*r.pedidoWms));
    // The focus goes to the one useful button.
    DefineFoco(r.pedidoWms ? CmdFechar : CmdGravar);
}

void FRM_VORTELO::CmdGravar_Click() {
    // The panel closes only when the release went through. After a no or a failure it stays open
    // on the same replenishment.
    if (LiberaRessuprimento(filialBuscada_, ressuprimentoBuscado_)) CmdFechar_Click();
}

void FRM_VORTELO::CmdFechar_Click() {
    PFSolicitacao->hide();
    preparaSolicitacao();
    // Frame1 comes back, and the timer too when the retransmission panel is also closed.
    religaAgendador();
}

// Address export ------------------------------------------------------------------------------

void FRM_VORTELO::CmdGerarAqEndereco_Click() {
    // If either database cannot be opened, the window is left exactly as it was.
    if (!ConectaBasesEndereco()) return;
    PainelPrincipal& p = Painel();
    Ampulheta();
    Frame1->setEnabled(false);
    TIMER_VERIF->stop();
    // Through the panel, as the tick does: the buttons' state has one keeper.
    p.defineFerramentasHabilitadas(false);
    p.defineImportarHabilitado(false);
    // Every way out gives the window back, an error dialog's Abortar included.
    struct Volta {
        FRM_VORTELO* j;
        // Runs on a normal return and on exceptions alike. It turns all tools and import back on,
        // gives back Frame1 and the timer, and resets the cursor.
        ~Volta() {
            Painel().defineFerramentasHabilitadas(true);
            Painel().defineImportarHabilitado(true);
            j->religaAgendador();
            CursorNormal();
        }
    } volta{this};
    // Lets the disabled buttons and the busy cursor be painted before the export holds the thread.
    CedeVez();
    GeraArquivoEndereco();
}
