/*
 * Checks one WMS replenishment order against the ERP. It looks up the ERP transfer made for the
 * order, then lists the items the WMS checked, or else those still being picked. Each checked row
 * is marked as integrated, not integrated or zero checkout, and running totals of checked and
 * integrated quantities are kept. The order's volumes are listed, and a click on a volume shows
 * its status history. pesquisado_ holds the order, WMS branch and ERP transfer of the last search;
 * Forçar and Refazer act on it, so they depend on a search having run. Which action is enabled
 * follows the transfer status and the item marks.
 */
#include "screens/ui/estoque_ressuprimento_integrado.h"
#include "platform/db/recordset.h"
#include "platform/ui/grade_flex.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

// The last three flags are false and the second is true; the grid named is the one the shared grid
// serves as.
const DescricaoTela ESTOQUE_RESSUPRIMENTO_INTEGRADO::Descricao{
    "ESTOQUE_RESSUPRIMENTO_INTEGRADO", "Vortelo - Verificacao de integracao ressuprimento WMS checkOut", "MSHFlexGridProd",
    false, true, false, false};

namespace {

// The colour of the highlighted information labels.
const QColor Vermelho = kit::cor(0x000000FF);

// A date or time of a row as the database returns it (a date value or ISO text); invalid when null.
QDateTime dataHora(const QVariant& v) {
    // A null value gives an invalid date, which formata turns into empty text.
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    // A bare date counts as the start of that day.
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // The first format that parses wins. For example, text with milliseconds fails the first
    // pattern and is read by the second, and text that matches none gives an invalid date.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

QString formata(const QVariant& v, const char* formato) {
    const QDateTime d = dataHora(v);
    // Empty text for a null or unreadable value, so a grid cell is left blank rather than showing
    // a wrong date.
    return d.isValid() ? d.toString(QString::fromLatin1(formato)) : QString();
}

QLabel* figura(QWidget* pai, const char* nome, const kit::Twips& onde) {
    // A centred, empty label; passosCarga sets its picture.
    QLabel* l = kit::rotulo(pai, nome, {}, onde);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* destaque(QWidget* pai, const char* nome, const kit::Twips& onde, double escala = 1.0) {
    // Bold, red text; escala is passed on to kit::negrito.
    QLabel* l = kit::rotulo(pai, nome, {}, onde);
    kit::negrito(l, escala);
    kit::corTexto(l, Vermelho);
    return l;
}

}  // namespace

ESTOQUE_RESSUPRIMENTO_INTEGRADO::ESTOQUE_RESSUPRIMENTO_INTEGRADO(QWidget* pai) : TelaConferencia(Descricao, pai) {
    setFixedSize(kit::pixels(15600), kit::pixels(10200));
    kit::posiciona(Frame1, {0, 0, 15600, 9960});
    // The shared grid of TelaConferencia is the item grid, so both names point to the same widget.
    MSHFlexGridProd = grade;

    Label1[1] = kit::rotulo(Frame1, "Label1_1", QStringLiteral("Código pedido WMS"), {120, 90, 2100, 255});
    TXT_NR_DOCUMENTO = kit::caixaTexto(Frame1, "TXT_NR_DOCUMENTO", {120, 360, 2100, 330});
    TXT_NR_DOCUMENTO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TXT_NR_DOCUMENTO->setToolTip(QStringLiteral("Número fo documento de pesquisa"));
    Label1[0] = kit::rotulo(Frame1, "Label1_0", QStringLiteral("Ressuprimento ERP"), {2340, 90, 2100, 255});
    TXT_RESSUPRIMENTO = kit::caixaTexto(Frame1, "TXT_RESSUPRIMENTO", {2340, 360, 2100, 330});
    TXT_RESSUPRIMENTO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TXT_RESSUPRIMENTO->setToolTip(QStringLiteral("Número do ressuprimento ERP"));
    // The ERP transfer number is shown here only by the search, never typed.
    TXT_RESSUPRIMENTO->setReadOnly(true);
    TXT_RESSUPRIMENTO->setEnabled(false);
    // Shows the text of the ERP transfer status.
    LBL_INFO_RES = destaque(Frame1, "LBL_INFO_RES", {4560, 390, 3000, 285});

    poe(CmdPesquisar, Frame1, {7680, 300, 1560, 420});
    CmdForcarIntegracao = kit::botao(Frame1, "CmdForcarIntegracao", QStringLiteral("&Forçar integração"), {9360, 300, 2040, 420});
    CmdRefazerIntegracao = kit::botao(Frame1, "CmdRefazerIntegracao", QStringLiteral("&Refazer integração"), {11520, 300, 2160, 420});
    poe(CMD_COPIAR, Frame1, {13800, 300, 1560, 420});

    // Carries messages about the WMS side: pending integration, picking not yet checked, or order
    // not found.
    LBL_INFO = destaque(Frame1, "LBL_INFO", {120, 870, 8880, 420}, 1.5);
    LBL_INFO->setAlignment(Qt::AlignCenter);

    // The legend shows the three row pictures that passosCarga loads: empty box for zero checkout,
    // mark for integrated and cross for not integrated.
    Frame2 = kit::quadro(Frame1, "Frame2", QStringLiteral("Legenda integração"), {9240, 780, 6120, 600});
    Image1 = figura(Frame2, "Image1", {150, 270, 255, 255});
    Label1[6] = kit::rotulo(Frame2, "Label1_6", QStringLiteral("ChekOut zerado"), {450, 270, 1600, 255});
    Image2 = figura(Frame2, "Image2", {2150, 270, 255, 255});
    Label1[7] = kit::rotulo(Frame2, "Label1_7", QStringLiteral("Integrado"), {2450, 270, 1500, 255});
    Image3 = figura(Frame2, "Image3", {4050, 270, 255, 255});
    Label1[8] = kit::rotulo(Frame2, "Label1_8", QStringLiteral("Nao integrado"), {4350, 270, 1650, 255});

    poe(MSHFlexGridProd, Frame1, {120, 1440, 15360, 5040});
    // Seven columns: the picture, code, description, lot, expiry, checked quantity and column 6,
    // which MarcaDoItem fills for each checked row.
    MSHFlexGridProd->setFormatString(QStringLiteral(
        "   |>Codigo   |< Descricao                                                           |^Lote              |^ Vencimento    "
        "|> Qtde conferida|Qtde res. conf"));

    // The totals stand under the two quantity columns, wherever the font puts them.
    int fimColuna5 = 120;
    // Starting from the grid's left edge, adding the widths of columns 0 to 5 gives the right edge
    // of column 5. If those widths add up to 9000, fimColuna5 is 9120: LBL_QT_TOT spans 7320 to
    // 9060 and its caption ends at 7320.
    for (int c = 0; c <= 5; ++c) fimColuna5 += MSHFlexGridProd->ColWidth(c);
    const int fimColuna6 = fimColuna5 + MSHFlexGridProd->ColWidth(6);
    Label1[2] = kit::rotulo(Frame1, "Label1_2", QStringLiteral("Total conferido:"), {fimColuna5 - 4200, 6570, 2400, 285});
    Label1[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_QT_TOT = kit::rotulo(Frame1, "LBL_QT_TOT", {}, {fimColuna5 - 1800, 6570, 1740, 285});
    LBL_QT_TOT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_QT_TOT->setToolTip(QStringLiteral("Qtde produtos WMS Zelvo"));
    kit::negrito(LBL_QT_TOT);
    // Placed against column 6 in the same way that LBL_QT_TOT is placed against column 5.
    LBL_QT_RES = kit::rotulo(Frame1, "LBL_QT_RES", {}, {fimColuna6 - 1800, 6570, 1740, 285});
    LBL_QT_RES->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_QT_RES->setToolTip(QStringLiteral("Qtde produto integrado no ambrel (Quantidade atendida)"));
    kit::negrito(LBL_QT_RES);

    MSHFlexGridVolumes = new GradeFlex(Frame1);
    MSHFlexGridVolumes->setObjectName(QStringLiteral("MSHFlexGridVolumes"));
    poe(MSHFlexGridVolumes, Frame1, {120, 6960, 5280, 2520});
    // Volume number and status text, filled by listaVolumes.
    MSHFlexGridVolumes->setFormatString(QStringLiteral("Volume        |< Status                                "));
    MSHFlexGridHistoricoVolumes = new GradeFlex(Frame1);
    MSHFlexGridHistoricoVolumes->setObjectName(QStringLiteral("MSHFlexGridHistoricoVolumes"));
    poe(MSHFlexGridHistoricoVolumes, Frame1, {5520, 6960, 9960, 2520});
    // The rows of the volume clicked in MSHFlexGridVolumes, filled by MSHFlexGridVolumes_Click.
    MSHFlexGridHistoricoVolumes->setFormatString(
        QStringLiteral("<Status                                           |^ Data\\Hora          |<Usuário                         "));

    poe(LBL_INFO_PROGRES, Frame1, {120, 9570, 15360, 300});
    poe(PB, this, {0, 9960, 15600, 240});

    connect(MSHFlexGridVolumes, &GradeFlex::Click, this, &ESTOQUE_RESSUPRIMENTO_INTEGRADO::MSHFlexGridVolumes_Click);
    connect(CmdForcarIntegracao, &QPushButton::clicked, this, &ESTOQUE_RESSUPRIMENTO_INTEGRADO::CmdForcarIntegracao_Click);
    connect(CmdRefazerIntegracao, &QPushButton::clicked, this, &ESTOQUE_RESSUPRIMENTO_INTEGRADO::CmdRefazerIntegracao_Click);
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::passosCarga() {
    TXT_NR_DOCUMENTO->clear();
    // Refazer starts disabled. Only a transfer with status 3, or a double-click on one of the
    // Label1 captions, enables it.
    CmdRefazerIntegracao->setEnabled(false);
    // The legend pictures are loaded here, once at load time.
    Image1->setPixmap(FiguraLinha(FiguraCaixaVazia));
    Image2->setPixmap(FiguraLinha(FiguraMarcada));
    Image3->setPixmap(FiguraLinha(FiguraCruz));
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::limpaTela() {
    CmdForcarIntegracao->setEnabled(false);
    LBL_INFO->clear();
    LBL_INFO_RES->clear();
    TXT_RESSUPRIMENTO->clear();
    LBL_QT_TOT->clear();
    LBL_QT_RES->clear();
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::pesquisa() {
    // Forçar and the message are reset before any early return, so a search that stops never
    // leaves Forçar enabled from an earlier order.
    CmdForcarIntegracao->setEnabled(false);
    LBL_INFO->clear();
    // The depot parameter is used only to find the ERP transfer.
    const qint32 deposito = LeOutrosParametrosInteiro(QStringLiteral("CdDeposMonitorar"));
    const qint32 filialWms = LeFilialIntegraWms();
    // A WMS branch of 0 ends the search before the grids are cleared, so earlier results stay
    // listed.
    if (filialWms == 0) return;
    CMD_COPIAR->setEnabled(false);
    CedeVez();
    LimpaGrid(*MSHFlexGridProd);
    LimpaGrid(*MSHFlexGridVolumes);
    LimpaGrid(*MSHFlexGridHistoricoVolumes);
    // The lists are empty now: the actions have nothing searched to work on until the lookup.
    pesquisado_ = PedidoPesquisado();

    // Text that is not a number becomes "0", so the check below warns instead of querying.
    if (!EhNumerico(TXT_NR_DOCUMENTO->text())) TXT_NR_DOCUMENTO->setText(QStringLiteral("0"));
    const qint32 pedido = NumeroPedido(TXT_NR_DOCUMENTO->text());
    if (pedido == 0) {
        MsgAdvertencia(QStringLiteral("Informe o numero do ressuprimento no WMS para iniciar pesquisa"));
        DefineFoco(TXT_NR_DOCUMENTO);
        return;
    }

    // The totals start at zero because the listing adds each row to them.
    LBL_QT_TOT->setText(QStringLiteral("0"));
    LBL_QT_RES->setText(QStringLiteral("0"));
    totalSeparado_ = totalIntegrado_ = 0;
    iniciaFase(QStringLiteral("Consultando ressuprimento"));

    db::Recordset rs;
    // Searches the ERP for the transfer made for this order in the monitored depot.
    ConsultaSql c = ConsultaRessuprimentoErp(pedido, deposito);
    const bool achou = ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoErp, LeituraSemBloqueio, SemLimiteDeTempo);
    // A lookup that failed tells nothing about the transfer: neither action may act on it.
    const bool semAcoes = G().UltimaConsultaFalhou;
    qint32 status = 0;
    // The order and branch are kept even when no transfer is found; temTransf then stays false
    // from the reset above.
    pesquisado_.pedido = pedido;
    pesquisado_.filialWms = filialWms;
    if (achou) {
        pesquisado_.temTransf = true;
        pesquisado_.filialTransf = qint32(ValorCampo(rs.campo(QStringLiteral("CD_FILIAL"))));
        pesquisado_.nrTransf = qint32(ValorCampo(rs.campo(QStringLiteral("CD_CTR"))));
        status = StatusCampo(rs.campo(QStringLiteral("STS_TRANSF")));
        TXT_RESSUPRIMENTO->setText(NumeroComZeros(rs.campo(QStringLiteral("CD_CTR")).toLongLong(), 6));
        LBL_INFO_RES->setText(TextoStatusTransf(status));
        // Refazer is disabled first. Status 0 enables Forçar and status 3 enables Refazer; any
        // other status leaves both as they are here.
        CmdRefazerIntegracao->setEnabled(false);
        CedeVez();
        if (status == 0) CmdForcarIntegracao->setEnabled(true);
        if (status == 3) CmdRefazerIntegracao->setEnabled(true);
    } else {
        TXT_RESSUPRIMENTO->clear();
        LBL_INFO_RES->clear();
        CmdRefazerIntegracao->setEnabled(false);
    }

    // Checked items are tried first. Only when that query fails are the items still being picked
    // listed, and only when both fail is the order reported missing.
    c = ConsultaItensSeparados(pedido);
    if (ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoWms, LeituraSemBloqueio, SemLimiteDeTempo)) {
        listaItensSeparados(rs, status, semAcoes);
        // Drops the row that stood before the appended ones.
        MSHFlexGridProd->RemoveItem(1);
        CMD_COPIAR->setEnabled(true);
    } else {
        c = ConsultaItensEmSeparacao(pedido);
        if (ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoWms, LeituraSemBloqueio, SemLimiteDeTempo)) {
            listaItensEmSeparacao(rs);
            MSHFlexGridProd->RemoveItem(1);
            CMD_COPIAR->setEnabled(true);
        } else {
            LBL_INFO->setText(QStringLiteral("Pedido não encontrado na base de dados do WMS."));
        }
    }
    // Volumes are listed whether or not any items were found.
    listaVolumes(pedido);
    encerraFase();
}

// Set on the cell itself: making each new row current would scroll the grid to it at every row.
void ESTOQUE_RESSUPRIMENTO_INTEGRADO::centraMarca(int linha) {
    // Both the picture and any text of column 0 are centred.
    MSHFlexGridProd->setCellPictureAlignment(linha, 0, GradeFlex::CentroCentro);
    MSHFlexGridProd->setCellAlignment(linha, 0, GradeFlex::CentroCentro);
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::listaItensSeparados(db::Recordset& rs, qint32 status, bool semAcoes) {
    // PEND_INTEGRA is read from the record current before the fill; any non-empty value shows the
    // pending message.
    if (!rs.texto(QStringLiteral("PEND_INTEGRA")).isEmpty()) LBL_INFO->setText(QStringLiteral("Pedido na pendencia de integração."));
    // The transfer number is read back from the box that pesquisa filled.
    const qint32 transf = qint32(ValorNumerico(TXT_RESSUPRIMENTO->text()));
    // With status 2, or after a failed ERP lookup, no row enables Forçar. Status 0 may already
    // have enabled it in pesquisa.
    const bool podeForcar = status != 2 && !semAcoes;
    preencheGrade(rs, QStringLiteral("Preenchendo o resultado da consulta."), [&](const db::Recordset& r) {
        const QVariant quantidade = r.campo(QStringLiteral("QUANTIDADE_E"));
        // A null quantity shows and counts as 0, but MarcaDoItem receives the field as it came,
        // null included.
        const double qt = quantidade.isNull() ? 0.0 : ValorCampo(quantidade);
        MSHFlexGridProd->AddItem(QLatin1Char('\t') + NumeroComZeros(r.campo(QStringLiteral("COD_PROD")).toLongLong(), 6) + QLatin1Char('\t') +
                                 r.texto(QStringLiteral("DESCRICAO")) + QLatin1Char('\t') + r.texto(QStringLiteral("LOTE")) +
                                 QLatin1Char('\t') + formata(r.campo(QStringLiteral("DTVENCTO")), "dd/MM/yy") + QLatin1Char('\t') +
                                 TextoQuantidade(qt));
        const int linha = MSHFlexGridProd->Rows() - 1;
        centraMarca(linha);
        // From the order, product, lot, branch, transfer and quantity, MarcaDoItem gives the
        // column 6 text, the row picture and the integrated quantity.
        const MarcaItem m = MarcaDoItem(pesquisado_.pedido, qint64(ValorCampo(r.campo(QStringLiteral("COD_PROD")))),
                                        r.campo(QStringLiteral("LOTE")), pesquisado_.filialWms, transf, quantidade);
        MSHFlexGridProd->setTextMatrix(linha, 6, m.coluna6);
        MSHFlexGridProd->setCellPicture(linha, 0, FiguraLinha(m.figura));
        // A single row that is not integrated is enough to enable Forçar.
        if (m.naoIntegrado() && podeForcar) CmdForcarIntegracao->setEnabled(true);
        // The totals change row by row. Rows checked as 5 and 3, with 5 and 0 integrated, end as 8
        // checked and 5 integrated.
        totalSeparado_ += qt;
        totalIntegrado_ += m.integrada;
        LBL_QT_TOT->setText(TextoQuantidade(totalSeparado_));
        LBL_QT_RES->setText(TextoQuantidade(totalIntegrado_));
        return Linha::Listada;
    });
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::listaItensEmSeparacao(db::Recordset& rs) {
    // Rows listed here have no integration mark, and the totals stay at the zero set by pesquisa.
    LBL_INFO->setText(QStringLiteral("Ressuprimento sem conferencia iniciada"));
    preencheGrade(rs, QStringLiteral("Preenchendo o resultado da consulta."), [&](const db::Recordset& r) {
        const QVariant quantidade = r.campo(QStringLiteral("QUANTIDADE_E"));
        // The double tab leaves the expiry column empty, and the quantity goes into column 5.
        MSHFlexGridProd->AddItem(QLatin1Char('\t') + NumeroComZeros(r.campo(QStringLiteral("COD_PROD")).toLongLong(), 6) + QLatin1Char('\t') +
                                 r.texto(QStringLiteral("DESCRICAO")) + QLatin1Char('\t') + r.texto(QStringLiteral("LOTE")) +
                                 QStringLiteral("\t\t") + TextoQuantidade(quantidade.isNull() ? 0.0 : ValorCampo(quantidade)));
        const int linha = MSHFlexGridProd->Rows() - 1;
        centraMarca(linha);
        MSHFlexGridProd->setCellPicture(linha, 0, FiguraLinha(FiguraCaixaVazia));
        return Linha::Listada;
    });
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::listaVolumes(qint32 pedido) {
    db::Recordset rs;
    const ConsultaSql c = ConsultaVolumes(pedido);
    // When the query fails, the volume grid stays cleared.
    if (!ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoWms, LeituraSemBloqueio, SemLimiteDeTempo)) return;
    for (; !rs.eof(); rs.moveProximo())
        MSHFlexGridVolumes->AddItem(NumeroComZeros(rs.campo(QStringLiteral("NumeroVolume")).toLongLong(), 3) + QLatin1Char('\t') +
                                    DescricaoStatusVolume(StatusCampo(rs.campo(QStringLiteral("Status")))));
    MSHFlexGridVolumes->RemoveItem(1);
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::MSHFlexGridVolumes_Click() {
    // Does nothing while another action of the screen is running.
    if (ocupada()) return;
    LimpaGrid(*MSHFlexGridHistoricoVolumes);
    // A click on the titles is on row 0, though the grid then makes row 1 current.
    const int linha = MSHFlexGridVolumes->MouseRow() == 0 ? 0 : MSHFlexGridVolumes->Row();
    const QString volume = MSHFlexGridVolumes->TextMatrix(linha, 0);
    // A title cell or an empty row has no numeric volume, so the history is left cleared.
    if (!EhNumerico(volume)) return;
    Acao acao(*this);
    db::Recordset rs;
    // The history is looked up by the text in the document box, not by the order stored in
    // pesquisado_.
    const ConsultaSql c = ConsultaHistoricoVolume(TXT_NR_DOCUMENTO->text(), qint32(ValorNumerico(volume)));
    if (!ExecutaConsulta(rs, c.Tabela, c.Campos, c.Criterio, c.Ordem, BancoWms)) return;
    for (; !rs.eof(); rs.moveProximo())
        MSHFlexGridHistoricoVolumes->AddItem(rs.texto(QStringLiteral("STS_VOLUME")) + QLatin1Char('\t') +
                                             formata(rs.campo(QStringLiteral("DATAHORA")), "HH:mm:ss") + QLatin1Char('\t') +
                                             rs.texto(QStringLiteral("USUARIO")));
    MSHFlexGridHistoricoVolumes->RemoveItem(1);
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::CmdForcarIntegracao_Click() {
    if (ocupada()) return;
    Acao acao(*this);
    // Acts on what the last search found. Unlike Refazer, it does not search again afterwards.
    ForcaIntegracao(pesquisado_, TXT_NR_DOCUMENTO->text());
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::CmdRefazerIntegracao_Click() {
    if (ocupada()) return;
    Acao acao(*this);
    QString status;
    // RefazIntegracao may return a status text, which replaces the transfer status shown. Only a
    // result of Feita re-runs the search.
    const ResultadoAcao r = RefazIntegracao(pesquisado_, TXT_NR_DOCUMENTO->text(), &status);
    if (!status.isEmpty()) LBL_INFO_RES->setText(status);
    if (r == ResultadoAcao::Feita) Pesquisar();
}

bool ESTOQUE_RESSUPRIMENTO_INTEGRADO::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == TXT_NR_DOCUMENTO && e->type() == QEvent::FocusIn) {
        // On focus the order number is rewritten by PedidoCincoDigitos, then selected according to
        // how focus arrived.
        TXT_NR_DOCUMENTO->setText(PedidoCincoDigitos(TXT_NR_DOCUMENTO->text()));
        SelecionaTexto(TXT_NR_DOCUMENTO, static_cast<QFocusEvent*>(e)->reason());
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        // A double-click on any Label1 caption enables Refazer whatever the transfer status; empty
        // slots of the array are skipped.
        for (QLabel* l : Label1)
            if (l && alvo == l) CmdRefazerIntegracao->setEnabled(true);
    }
    return TelaConferencia::eventFilter(alvo, e);
}

void ESTOQUE_RESSUPRIMENTO_INTEGRADO::demonstra(const QString& texto) {
    TXT_NR_DOCUMENTO->setText(texto);
    // The search goes through the button, taking the same path as a user's click.
    CmdPesquisar->click();
    // When the first volume row holds a number, it is made current and its history is shown, as a
    // click on it would do.
    if (MSHFlexGridVolumes->Rows() > 1 && EhNumerico(MSHFlexGridVolumes->TextMatrix(1, 0))) {
        MSHFlexGridVolumes->setRow(1);
        MSHFlexGridVolumes_Click();
    }
}
