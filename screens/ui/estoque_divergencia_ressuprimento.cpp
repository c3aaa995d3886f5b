/*
 * Lists the resupply orders whose product and item counts differ between the ERP and the WMS, and
 * lets the user retransmit the chosen ones. limpaTela leaves the search type undefined with every
 * input disabled, and the combo's choice enables the code boxes or the date boxes. Leaving either
 * code box fills the other one from the transfer table. pesquisa validates, reads the ERP orders
 * and then the WMS orders, and lists only the divergent ones, each starting marked. A click
 * toggles a row's mark, held in its RowData, and the retransmit button sends every marked row's
 * WMS order.
 */
#include "screens/ui/estoque_divergencia_ressuprimento.h"
#include "platform/db/recordset.h"
#include "platform/ui/grade_flex.h"
#include "screens/divergencia_ressuprimento.h"
#include "screens/ui/texto_campo.h"
#include "shared/conexao_banco.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The untitled first column holds the mark picture set by marca. AddItem's leading tab leaves that
// column empty, so the filial is column 1 and the WMS order is column 2, which the click and the
// retransmission read.
const QString Formato = QStringLiteral(
    "      | Filial  |< Pedido WMS|^Pedido Ressuprimento |^ Qtde Produtos Estoque|>Qtde Produtos WMS|Qtde Itens Estoque|Qtde Itens WMS");
// The search type is decided by comparing the combo's current text with these strings, so they
// must match the items limpaTela adds.
const QString TipoCodigo = QStringLiteral("CODIGO DO PEDIDO");
const QString TipoData = QStringLiteral("DATA");
const QString TipoNaoDefinido = QStringLiteral("<< Não definido >>");
// Blank date text under the mask; dia turns it into an invalid date.
const QString MascaraVazia = QStringLiteral("  /  /    ");

// A blank or partly filled box, or a day that doesn't exist such as 31/02, gives an invalid QDate,
// which validaPesquisa rejects.
QDate dia(const QLineEdit* caixa) {
    return QDate::fromString(ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::TextoMascara(caixa), QStringLiteral("dd/MM/yyyy"));
}

QLineEdit* caixaData(QWidget* pai, const char* nome, const kit::Twips& onde, const QString& dica) {
    QLineEdit* c = kit::caixaTexto(pai, nome, onde);
    // The space after the semicolon is the blank character, so unfilled positions show as spaces
    // in displayText.
    c->setInputMask(QStringLiteral("00/00/0000; "));
    c->setToolTip(dica);
    return c;
}

// RowData 1 is the mark that the click toggles and the retransmission collects; 0 is unmarked.
void marca(GradeFlex& g, int r, bool marcada) {
    g.setCellPicture(r, 0, FiguraLinha(marcada ? FiguraMarcada : FiguraCaixaVazia));
    g.setCellPictureAlignment(r, 0, GradeFlex::CentroCentro);
    g.setRowData(r, marcada ? 1 : 0);
}

}  // namespace

ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::ESTOQUE_DIVERGENCIA_RESSUPRIMENTO(QWidget* pai) : TelaConferencia(Descricao, pai) {
    setFixedSize(kit::pixels(15000), kit::pixels(8430));
    Frame1->setGeometry(kit::retangulo({0, 0, 15000, 8200}));

    LBL_INFO = kit::rotulo(Frame1, "LBL_INFO", QStringLiteral("Pedidos de Ressuprimento com Divergência Ambrel/WMS"),
                           {120, 90, 14760, 330});
    kit::negrito(LBL_INFO, 1.2);
    kit::corTexto(LBL_INFO, kit::cor(0x000000C0));
    LBL_INFO->setAlignment(Qt::AlignCenter);

    kit::rotulo(Frame1, "LBL_TIPO_PESQ", QStringLiteral("Tipo pesquisa"), {240, 540, 2700, 240});
    CboTipoPesq = new QComboBox(Frame1);
    CboTipoPesq->setObjectName(QStringLiteral("CboTipoPesq"));
    kit::posiciona(CboTipoPesq, {240, 780, 2700, 345});
    kit::rotulo(Frame1, "LBL_RESSUPRIMENTO", QStringLiteral("Pedido Ambrel"), {3060, 540, 1700, 240});
    TXT_RESSUPRIMENTO = kit::caixaTexto(Frame1, "TXT_RESSUPRIMENTO", {3060, 780, 1700, 345});
    TXT_RESSUPRIMENTO->setToolTip(QStringLiteral("Número do ressuprimento ERP"));
    kit::rotulo(Frame1, "LBL_NR_DOCUMENTO", QStringLiteral("Código pedido WMS"), {4880, 540, 2000, 240});
    TXT_NR_DOCUMENTO = kit::caixaTexto(Frame1, "TXT_NR_DOCUMENTO", {4880, 780, 2000, 345});
    TXT_NR_DOCUMENTO->setToolTip(QStringLiteral("Número fo documento de pesquisa"));
    kit::rotulo(Frame1, "LBL_DATA_INICIAL", QStringLiteral("Data Inicial"), {7000, 540, 1500, 240});
    Msk_DataInicial = caixaData(Frame1, "Msk_DataInicial", {7000, 780, 1500, 345}, QStringLiteral("Data de início para pesquisa"));
    kit::rotulo(Frame1, "LBL_DATA_FINAL", QStringLiteral("Data Final"), {8620, 540, 1500, 240});
    Msk_DataFinal = caixaData(Frame1, "Msk_DataFinal", {8620, 780, 1500, 345}, QStringLiteral("Data de término para pesquisa"));
    poe(CmdPesquisar, Frame1, {10320, 720, 1700, 420});
    CmdRetransmitirPedidos = kit::botao(Frame1, "CmdRetransmitirPedidos", QStringLiteral("&Retransmitir Pedidos"),
                                        {12120, 720, 2640, 420});

    // MSHFlexGridProd and grade name the same grid.
    MSHFlexGridProd = grade;
    poe(grade, Frame1, {120, 1290, 14760, 5970});
    grade->setFormatString(Formato);

    LBL_INFO_RES = kit::rotulo(Frame1, "LBL_INFO_RES", QString(), {120, 7350, 14760, 300});
    kit::negrito(LBL_INFO_RES);
    kit::corTexto(LBL_INFO_RES, kit::cor(0x000000C0));
    poe(LBL_INFO_PROGRES, Frame1, {120, 7740, 14760, 300});
    poe(PB, this, {0, 8235, 15000, 180});

    // activated fires only on a user's choice, so limpaTela's setCurrentIndex does not run
    // CboTipoPesq_Click.
    connect(CboTipoPesq, &QComboBox::activated, this, &ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::CboTipoPesq_Click);
    connect(grade, &GradeFlex::Click, this, &ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::MSHFlexGridProd_Click);
    connect(CmdRetransmitirPedidos, &QPushButton::clicked, this, &ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::CmdRetransmitirPedidos_Click);
}

// Returns the box's displayed text, separators and blanks included, which dia parses as
// dd/MM/yyyy.
QString ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::TextoMascara(const QLineEdit* caixa) { return caixa->displayText(); }

void ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::passosCarga() { TXT_NR_DOCUMENTO->clear(); }

// Both input groups and the retransmit button start disabled, and the combo is reset to its third
// item, "not defined", so a search is refused until a type is chosen.
void ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::limpaTela() {
    LBL_INFO_RES->clear();
    TXT_RESSUPRIMENTO->clear();
    TXT_NR_DOCUMENTO->clear();
    TXT_RESSUPRIMENTO->setEnabled(false);
    TXT_NR_DOCUMENTO->setEnabled(false);
    Msk_DataInicial->setEnabled(false);
    Msk_DataFinal->setEnabled(false);
    CmdRetransmitirPedidos->setEnabled(false);
    CboTipoPesq->clear();
    CboTipoPesq->addItems({TipoCodigo, TipoData, TipoNaoDefinido});
    CboTipoPesq->setCurrentIndex(2);
}

// Choosing a type enables its own input group and blanks the other group's values. Choosing "not
// defined" changes nothing.
void ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::CboTipoPesq_Click() {
    const QString tipo = CboTipoPesq->currentText();
    if (tipo == TipoCodigo) {
        TXT_RESSUPRIMENTO->setEnabled(true);
        TXT_NR_DOCUMENTO->setEnabled(true);
        Msk_DataInicial->setText(MascaraVazia);
        Msk_DataFinal->setText(MascaraVazia);
    } else if (tipo == TipoData) {
        Msk_DataInicial->setEnabled(true);
        Msk_DataFinal->setEnabled(true);
        TXT_RESSUPRIMENTO->clear();
        TXT_NR_DOCUMENTO->clear();
    }
}

bool ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::eventFilter(QObject* alvo, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (alvo == TXT_NR_DOCUMENTO || alvo == TXT_RESSUPRIMENTO)) {
        // Leaving for another control of the screen, not for another window.
        const auto razao = static_cast<QFocusEvent*>(e)->reason();
        // A focus loss from switching windows or opening a popup is ignored. The event is always
        // passed on to the base filter.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) procuraRessuprimento(alvo == TXT_NR_DOCUMENTO);
    }
    return TelaConferencia::eventFilter(alvo, e);
}

// Maps one number to the other in either direction. For example, leaving the WMS order box holding
// 123 queries CD_PED_WMS = 123 and writes that row's CD_CTR into the resupply box.
void ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::procuraRessuprimento(bool peloPedidoWms) {
    QLineEdit* de = peloPedidoWms ? TXT_NR_DOCUMENTO : TXT_RESSUPRIMENTO;
    QLineEdit* para = peloPedidoWms ? TXT_RESSUPRIMENTO : TXT_NR_DOCUMENTO;
    // Only a whole number is looked up, and only bound.
    const auto codigo = CodigoInteiro(de->text());
    // Text that is not a whole number leaves the other box untouched, and so does a failed query.
    if (!codigo) return;
    db::Recordset rs;
    if (!ExecutaConsulta(rs, QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI"), QStringLiteral("CD_CTR, CD_PED_WMS"),
                         (peloPedidoWms ? QStringLiteral("CD_PED_WMS") : QStringLiteral("CD_CTR")) + QStringLiteral(" = ?"), {*codigo},
                         QString(), BancoErp))
        return;
    para->setText(TextoCampo(rs.campo(peloPedidoWms ? QStringLiteral("CD_CTR") : QStringLiteral("CD_PED_WMS"))));
}

// The first failing check wins: its warning is shown and its control gets the focus. A code search
// needs only the WMS order number; a date search checks the start date before the end date.
bool ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::validaPesquisa() {
    const QString tipo = CboTipoPesq->currentText();
    QWidget* foco = nullptr;
    QString aviso;
    if (tipo == TipoCodigo) {
        if (!CodigoInteiro(TXT_NR_DOCUMENTO->text())) {
            aviso = QStringLiteral("Informe o código do pedido WMS para iniciar pesquisa");
            foco = TXT_NR_DOCUMENTO;
        }
    } else if (tipo == TipoData) {
        if (!dia(Msk_DataInicial).isValid()) {
            aviso = QStringLiteral("Informe uma data inicial válida");
            foco = Msk_DataInicial;
        } else if (!dia(Msk_DataFinal).isValid()) {
            aviso = QStringLiteral("Informe uma data final válida");
            foco = Msk_DataFinal;
        }
    } else {
        aviso = QStringLiteral("Informe o tipo de pesquisa");
        foco = CboTipoPesq;
    }
    if (aviso.isEmpty()) return true;
    MsgAdvertencia(aviso);
    DefineFoco(foco);
    return false;
}

void ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::pesquisa() {
    LBL_INFO->clear();
    // The branch read must not be zero; otherwise the search stops before the grid is cleared.
    if (LeFilialIntegraWms() == 0) return;
    if (!validaPesquisa()) return;

    const TipoPesquisaPedido tipo =
        CboTipoPesq->currentText() == TipoCodigo ? TipoPesquisaPedido::CodigoPedido : TipoPesquisaPedido::Data;
    // validaPesquisa has already accepted this code, so the optional holds a value here.
    const qint64 codigo = tipo == TipoPesquisaPedido::CodigoPedido ? *CodigoInteiro(TXT_NR_DOCUMENTO->text()) : 0;
    const QDate inicio = dia(Msk_DataInicial), fim = dia(Msk_DataFinal);

    CedeVez();
    LimpaGrid(*grade);
    iniciaFase(QStringLiteral("Consultando pedidos"));
    db::Recordset erp, wms;
    const ConsultaPedidos ce = ConsultaPedidosErp(tipo, codigo, inicio, fim);
    if (ExecutaConsulta(erp, ce.tabela, ce.campos, ce.criterio, ce.parametros, QString(), BancoErp, LeituraSemBloqueio,
                        SemLimiteDeTempo)) {
        mostraFase(QStringLiteral("Buscando Pedidos"));
        // The maximum is at least 1, so an empty ERP result does not set a zero maximum, which
        // would turn the bar into a busy indicator.
        PB->setMaximum(qMax(1, erp.contagem()));
        const ConsultaPedidos cw = ConsultaPedidosWms(tipo, codigo, inicio, fim);
        // The WMS query runs only if the ERP query succeeded; if either fails, the grid stays
        // cleared.
        if (ExecutaConsulta(wms, cw.tabela, cw.campos, cw.criterio, cw.parametros, QString(), BancoWms, LeituraSemBloqueio,
                            SemLimiteDeTempo)) {
            // Only the header row is kept, so the first order added becomes row 1.
            grade->setRows(1);
            // Each ERP order is compared with the WMS set; an order without a divergence is
            // skipped and counted as not listed.
            const ComparacaoPedidos comparacao(wms);
            const auto p = preencheGrade(erp, QStringLiteral("Buscando Pedidos"), [&](const db::Recordset& r) {
                const auto d = comparacao.divergencia(r);
                if (!d) return Linha::Pulada;
                grade->AddItem(QLatin1Char('\t') + TextoCampo(d->filial) + QLatin1Char('\t') + TextoCampo(d->pedidoWms) +
                               QLatin1Char('\t') + TextoCampo(d->ressuprimento) + QLatin1Char('\t') + TextoQuantidade(d->produtosErp) +
                               QLatin1Char('\t') + TextoQuantidade(d->produtosWms) + QLatin1Char('\t') + TextoQuantidade(d->itensErp) +
                               QLatin1Char('\t') + TextoQuantidade(d->itensWms));
                // Each listed order starts marked, so an immediate retransmission covers the whole
                // list.
                marca(*grade, grade->Rows() - 1, true);
                return Linha::Listada;
            });
            // Nothing divergent: the grid as a search that found nothing leaves it.
            if (p.listadas == 0) LimpaGrid(*grade);
        }
    }
    // The button is enabled only when row 1 holds a numeric WMS order, that is, when at least one
    // order was listed.
    CmdRetransmitirPedidos->setEnabled(grade->Rows() > 1 && EhNumerico(grade->TextMatrix(1, 2)));
    encerraFase();
}

void ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::MSHFlexGridProd_Click() {
    const int r = grade->Row();
    // Only a listed order has a mark to change.
    if (r < 1 || !EhNumerico(grade->TextMatrix(r, 2))) return;
    marca(*grade, r, grade->RowData(r) != 1);
}

void ESTOQUE_DIVERGENCIA_RESSUPRIMENTO::CmdRetransmitirPedidos_Click() {
    // Goes on only when the answer returned is 6.
    if (PerguntaSimNao(QStringLiteral("Deseja fazer a retransmição dos pedidos?"), 0) != 6) return;
    Acao acao(*this);
    QList<qint32> pedidos;
    for (int r = 1; r < grade->Rows(); ++r)
        if (grade->RowData(r) == 1 && EhNumerico(grade->TextMatrix(r, 2))) pedidos << qint32(ValorNumerico(grade->TextMatrix(r, 2)));
    const auto resultado = RetransmitePedidos(pedidos, [this](qint32 n) {
        LBL_INFO_RES->setText(QStringLiteral("Retransmitindo pedido: ") + QString::number(n));
        CedeVez();
    });
    LBL_INFO_RES->clear();
    // The screen is cleared only when the result is Retransmitidos; otherwise the list and its
    // marks stay as they were.
    if (resultado == ResultadoRetransmissao::Retransmitidos) Limpar();
}
