/*
 * Searches the WMS for what was received under one WMS order or one inbound invoice and lists each
 * item in the upper grid, with an empty-box picture in column 0. Double-click or space on a listed
 * row shows that product's WMS stock in the lower grid. A right-click menu on the upper grid posts
 * the row's lot and quantity into WMS stock, using the FilialDeposito that pesquisa last read.
 * After a posting that returns Gravado, the search runs again so both grids show the new state.
 */
#include "screens/ui/estoque_nota_entrada.h"
#include "platform/db/recordset.h"
#include "platform/ui/grade_flex.h"
#include "screens/estoque_nota_entrada.h"
#include "screens/ui/texto_campo.h"
#include "shared/conexao_banco.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives a run of n spaces, used to pad the column titles in the format strings below.
QString blancos(int n) { return QString(n, QLatin1Char(' ')); }

// Eight columns, "|" between them: column 0 holds the row picture, then order, invoice, product,
// description, lot, expiry and quantity. Code below reads them by index: 1 order, 3 product, 4
// description, 5 lot, 7 quantity.
const QString FormatoNotaFiscal = QStringLiteral("OrEnt") + blancos(1) + QStringLiteral("|>Pedido WMS") + blancos(1) +
                                  QStringLiteral("|>Nota fiscal") + blancos(10) + QStringLiteral("|>Código do produto") +
                                  QStringLiteral("|<Descrição") + blancos(97) + QStringLiteral("|^Lote") + blancos(14) +
                                  QStringLiteral("|^Vencto") + blancos(7) + QStringLiteral("|>Qtde") + blancos(16);
// Seven columns, in the same order as the seven tab-separated fields that PesquisaEstoque adds per
// stock line.
const QString FormatoEstoque = QStringLiteral("^Lote") + blancos(14) + QStringLiteral("|^Localização") + blancos(1) +
                               QStringLiteral("|^ Fabricação") + blancos(9) + QStringLiteral("|^Vencto") + blancos(17) +
                               QStringLiteral("|>Qtde") + blancos(15) + QStringLiteral("|^Data entrada") + blancos(33) +
                               QStringLiteral("|<Usuário") + blancos(80);

// The pop-up menu's only entry; ExecutaOpcaoMenuNota ignores every other value, including the 0 of
// a dismissed menu.
constexpr int ComandoIntegraEstoque = 1;

// A number field's value formatted with at least `digitos` digits; a field that is null stays empty.
QString formatado(const QVariant& v, int digitos) {
    if (v.isNull()) return {};
    // The value is rounded, its magnitude zero-padded, and then the sign is put in front. With 6
    // digits, -41.6 gives "-000042" and 1234567 gives "1234567", never cut short.
    const qint64 n = qRound64(ValorCampo(v));
    const QString t = QStringLiteral("%1").arg(n < 0 ? -n : n, digitos, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + t : t;
}

}  // namespace

// Sizes and rectangles are in twips, turned into pixels by kit.
ESTOQUE_NOTA_ENTRADA::ESTOQUE_NOTA_ENTRADA(QWidget* pai) : TelaConferencia(Descricao, pai) {
    setFixedSize(kit::pixels(18000), kit::pixels(9930));
    Frame1->setGeometry(kit::retangulo({0, 0, 18000, 9700}));

    kit::rotulo(Frame1, "LBL_CODIGO", QStringLiteral("Código"), {240, 120, 1800, 240});
    TXT_NR_DOCUMENTO = kit::caixaTexto(Frame1, "TXT_NR_DOCUMENTO", {240, 360, 1800, 330});
    TXT_NR_DOCUMENTO->setToolTip(QStringLiteral("Número fo documento de pesquisa"));
    OptPedido = new QRadioButton(QStringLiteral("Pedido WMS"), Frame1);
    OptPedido->setObjectName(QStringLiteral("OptPedido"));
    kit::posiciona(OptPedido, {2280, 360, 1900, 330});
    OptNotaFiscal = new QRadioButton(QStringLiteral("Nota fiscal de entrada"), Frame1);
    OptNotaFiscal->setObjectName(QStringLiteral("OptNotaFiscal"));
    kit::posiciona(OptNotaFiscal, {4260, 360, 3100, 330});
    poe(CmdPesquisar, Frame1, {7560, 300, 1500, 420});
    poe(CMD_COPIAR, Frame1, {9180, 300, 1500, 420});

    // The shared grid of TelaConferencia is this screen's received-items grid, so both names point
    // to the same widget.
    MSHFlexProdNotaFiscal = grade;
    poe(grade, Frame1, {240, 840, 17520, 4440});
    grade->setFormatString(FormatoNotaFiscal);

    kit::rotulo(Frame1, "LBL_CODIGO_PROD", QStringLiteral("Código"), {240, 5400, 1800, 240});
    TXT_CD_PROD = kit::caixaTexto(Frame1, "TXT_CD_PROD", {240, 5640, 1800, 330});
    TXT_CD_PROD->setReadOnly(true);
    TXT_CD_PROD->setToolTip(QStringLiteral("Código do produto"));
    kit::rotulo(Frame1, "LBL_DESCRICAO", QStringLiteral("Descrição do Produto"), {2280, 5400, 6000, 240});
    LBL_DS_PROD = kit::rotulo(Frame1, "LBL_DS_PROD", QString(), {2280, 5640, 9000, 330});
    LBL_DS_PROD->setFrameShape(QFrame::Panel);
    LBL_DS_PROD->setFrameShadow(QFrame::Sunken);

    MSHFlexGridProd = new GradeFlex(Frame1);
    MSHFlexGridProd->setObjectName(QStringLiteral("MSHFlexGridProd"));
    kit::posiciona(MSHFlexGridProd, {240, 6090, 17520, 3120});
    MSHFlexGridProd->setFormatString(FormatoEstoque);
    LimpaGrid(*MSHFlexGridProd);

    poe(LBL_INFO_PROGRES, Frame1, {240, 9330, 17520, 300});
    poe(PB, this, {0, 9735, 18000, 180});

    connect(grade, &GradeFlex::DblClick, this, &ESTOQUE_NOTA_ENTRADA::mostraEstoqueDaLinha);
    connect(grade, &GradeFlex::KeyDown, this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_Space) mostraEstoqueDaLinha();
    });
    // The menu acts on the row it is opened on.
    grade->setBotaoDireitoMoveLinha(true);
    // menuDaGrade acts only on the right button; any other press does nothing here.
    connect(grade, &GradeFlex::MouseDown, this,
            [this](Qt::MouseButton botao, Qt::KeyboardModifiers, QPoint) { menuDaGrade(botao); });
}

// Only the document number is cleared at load; the rest of the reset is in limpaTela.
void ESTOQUE_NOTA_ENTRADA::passosCarga() { TXT_NR_DOCUMENTO->clear(); }

void ESTOQUE_NOTA_ENTRADA::limpaTela() {
    TXT_CD_PROD->clear();
    LBL_DS_PROD->clear();
    // After a reset the search is by WMS order again.
    OptPedido->setChecked(true);
}

bool ESTOQUE_NOTA_ENTRADA::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == TXT_NR_DOCUMENTO && e->type() == QEvent::FocusIn) {
        // On focus the number is rewritten as its rounded absolute value with at least five
        // digits, so "-12.6" becomes "00013" before the text is selected.
        TXT_NR_DOCUMENTO->setText(QStringLiteral("%1").arg(qRound64(std::abs(ValorNumerico(TXT_NR_DOCUMENTO->text()))), 5, 10,
                                                           QLatin1Char('0')));
        SelecionaTexto(TXT_NR_DOCUMENTO, static_cast<QFocusEvent*>(e)->reason());
    }
    return TelaConferencia::eventFilter(alvo, e);
}

void ESTOQUE_NOTA_ENTRADA::pesquisa() {
    // A branch of 0 ends the search before the grid is cleared, so earlier results stay listed.
    FilialDeposito = LeFilialIntegraWms();
    if (FilialDeposito == 0) return;

    CMD_COPIAR->setEnabled(false);
    CedeVez();
    LimpaGrid(*grade);

    // Text that is not a number becomes "0", so the zero check below warns instead of querying.
    if (!EhNumerico(TXT_NR_DOCUMENTO->text())) TXT_NR_DOCUMENTO->setText(QStringLiteral("0"));
    const double numero = ValorNumerico(TXT_NR_DOCUMENTO->text());
    // The value is rounded, so 0.4 also counts as no document.
    if (qRound64(numero) == 0) {
        MsgAdvertencia(QStringLiteral("Informe o nota fiscal para iniciar pesquisa"));
        DefineFoco(TXT_NR_DOCUMENTO);
        return;
    }

    iniciaFase(QStringLiteral("Consultanto nota fiscal"));
    db::Recordset rs;
    // The radio button picks whether the number is matched as a WMS order or as an invoice.
    if (ExecutaConsulta(rs, TabelaEntWms, CamposEntWms, CriterioEntWms(OptPedido->isChecked(), numero), OrdemEntWms, BancoWms,
                        LeituraSemBloqueio, SemLimiteDeTempo)) {
        // The field positions are looked up once, before the loop, and reused for every row.
        const int pedido = rs.indiceCampo(QStringLiteral("Pedido")), documento = rs.indiceCampo(QStringLiteral("Documento")),
                  produto = rs.indiceCampo(QStringLiteral("COD_PROD")), descricao = rs.indiceCampo(QStringLiteral("DESCRICAO")),
                  lote = rs.indiceCampo(QStringLiteral("Lote")), vencto = rs.indiceCampo(QStringLiteral("DtVencto")),
                  quantidade = rs.indiceCampo(QStringLiteral("QUANTIDADE_R"));
        const auto p = preencheGrade(rs, QStringLiteral("Preenchendo o resultado da consulta.  \"ESC para cancelar pesquisa\""),
                                     [&](const db::Recordset& r) {
                                         // The leading tab leaves column 0 empty for the picture
                                         // set just below.
                                         grade->AddItem(QLatin1Char('\t') + formatado(r.campo(pedido), 6) + QLatin1Char('\t') +
                                                        formatado(r.campo(documento), 6) + QLatin1Char('\t') +
                                                        formatado(r.campo(produto), 6) + QLatin1Char('\t') +
                                                        TextoCampo(r.campo(descricao)) + QLatin1Char('\t') + TextoCampo(r.campo(lote)) +
                                                        QLatin1Char('\t') + TextoData(r.campo(vencto), QStringLiteral("dd/MM/yy")) +
                                                        QLatin1Char('\t') + TextoCampo(r.campo(quantidade)));
                                         // AddItem appends at the bottom, so the new row is the
                                         // last one.
                                         const int linha = grade->Rows() - 1;
                                         grade->setCellPicture(linha, 0, FiguraLinha(FiguraCaixaVazia));
                                         grade->setCellPictureAlignment(linha, 0, GradeFlex::CentroCentro);
                                         return Linha::Listada;
                                     });
        // Row 1 was in the grid before the first AddItem, so it is dropped only when a row was
        // appended after it. An empty result leaves the grid as it was cleared.
        if (p.listadas > 0) grade->RemoveItem(1);
        CMD_COPIAR->setEnabled(true);
    }
    encerraFase();
}

void ESTOQUE_NOTA_ENTRADA::mostraEstoqueDaLinha() {
    const int r = grade->Row();
    // Row 0 holds the titles, and column 1 is numeric only on rows the search listed.
    if (r < 1 || !EhNumerico(grade->TextMatrix(r, 1))) return;
    TXT_CD_PROD->setText(grade->TextMatrix(r, 3));
    LBL_DS_PROD->setText(grade->TextMatrix(r, 4));
    // The lower grid is filled by the product code as the upper grid shows it, zero-padded to six
    // digits.
    PesquisaEstoque(grade->TextMatrix(r, 3));
}

void ESTOQUE_NOTA_ENTRADA::PesquisaEstoque(const QString& CdProd) {
    auto& g = *MSHFlexGridProd;
    LimpaGrid(g);
    db::Recordset rs;
    // When the query fails, the stock grid stays cleared.
    if (!ExecutaConsulta(rs, QStringLiteral("ESTOQUE"), CamposEstoqueProduto, CriterioEstoqueProduto(CdProd), OrdemEstoqueProduto,
                         BancoWms, LeituraSemBloqueio, SemLimiteDeTempo))
        return;
    for (; !rs.eof(); rs.moveProximo())
        g.AddItem(TextoCampo(rs.campo(QStringLiteral("LOTE"))) + QLatin1Char('\t') + TextoCampo(rs.campo(QStringLiteral("LOCALIZACAO"))) +
                  QLatin1Char('\t') + TextoCampo(rs.campo(QStringLiteral("DTFAB"))) + QLatin1Char('\t') +
                  TextoCampo(rs.campo(QStringLiteral("DTVENCTO"))) + QLatin1Char('\t') + TextoCampo(rs.campo(QStringLiteral("QUANTIDADE"))) +
                  QLatin1Char('\t') + TextoCampo(rs.campo(QStringLiteral("Data_e"))) + QLatin1Char('\t') +
                  TextoCampo(rs.campo(QStringLiteral("Usuario"))));
    // The row that stood before the appended stock lines is removed.
    g.RemoveItem(1);
}

void ESTOQUE_NOTA_ENTRADA::menuDaGrade(Qt::MouseButton botao) {
    if (botao != Qt::RightButton) return;
    Acao acao(*this);
    // EscolhaMenu returns the chosen command; ExecutaOpcaoMenuNota is called even with the value
    // of a dismissed menu, which it ignores.
    const int comando = EscolhaMenu({{ComandoIntegraEstoque, QStringLiteral("Integra estoque do produto no WMS Zelvo")}});
    CedeVez();
    ExecutaOpcaoMenuNota(comando);
}

void ESTOQUE_NOTA_ENTRADA::ExecutaOpcaoMenuNota(int Comando) {
    if (Comando != ComandoIntegraEstoque) return;
    const int r = grade->Row();
    // Only a row the search found holds a received item to post.
    if (r < 1 || !EhNumerico(grade->TextMatrix(r, 1))) return;
    if (PerguntaSimNao(QStringLiteral("Deseja efetuar a gravação do registro atual?"), 0) != 6) return;
    Acao acao(*this);
    qint32 produto = 0;
    try {
        // A product code that fails the conversion is reported through TrataErro, and nothing is
        // posted.
        produto = Inteiro32Campo(grade->TextMatrix(r, 3));
    } catch (const db::ErroBanco& e) {
        TrataErro(e.info(), true, false, false);
        return;
    }
    const QString lote = grade->TextMatrix(r, 5);
    // The quantity is taken from the grid text, as formatted by the search.
    const double quantidade = ValorNumerico(grade->TextMatrix(r, 7));
    // Only a posting that returns Gravado re-runs the search; any other result leaves both grids
    // as they are.
    if (IntegraEstoqueProdutoWms(produto, lote, quantidade, FilialDeposito) == ResultadoLancamento::Gravado) Pesquisar();
}
