/*
 * Builds the address comparison screen on two tabs, the parameters (branch, streets, options) and
 * the result. pesquisa requires a ticked branch and a ticked street, queries the ERP addresses,
 * looks up each product's WMS location and lists the rows, tinting those where the two differ. A
 * right-click on a result row offers, by the address's current state, to inactivate or activate
 * it; ExecutaOpcaoMenuEndereco carries the choice out and searches again after an inactivation.
 */
#include "screens/ui/est_end_disp_cons.h"
#include "platform/db/erro_banco.h"
#include "platform/db/recordset.h"
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/conferencia_enderecos.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QCheckBox>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

const DescricaoTela EST_END_DISP_CONS::Descricao{"EST_END_DISP_CONS", "Estoque - Consulta endereços disponíveis",
                                                 "MSHFlexGrid1", true, true, true, true};

namespace {

// The tint of divergent rows, also shown in the legend square Shape3.
const QColor CorDivergente = kit::cor(0x00C0C0FF);

// "###,###": thousands grouped with the workstation's separator, even where its locale omits it.
QString contagemFormatada(int n) {
    if (n == 0) return QStringLiteral("0");
    QLocale local;
    // Clearing OmitGroupSeparator forces grouping, so 12345 shows with the locale's separator
    // between 12 and 345.
    local.setNumberOptions(local.numberOptions() & ~QLocale::OmitGroupSeparator);
    return local.toString(n);
}

}  // namespace

EST_END_DISP_CONS::EST_END_DISP_CONS(QWidget* pai) : TelaConferencia(Descricao, pai) {
    // Sizes and positions are in the units kit::pixels and kit::posiciona convert; the frame
    // covers the whole window.
    setFixedSize(kit::pixels(12000), kit::pixels(8760));
    kit::posiciona(Frame1, {0, 0, 12000, 8760});
    // The result grid is the one the base screen provides, not a new one.
    MSHFlexGrid1 = grade;

    SSTab1 = new QTabWidget(Frame1);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    kit::posiciona(SSTab1, {60, 60, 11880, 7860});
    auto* aba0 = new QWidget;
    auto* aba1 = new QWidget;
    SSTab1->addTab(aba0, QStringLiteral("Parametros para consulta"));
    SSTab1->addTab(aba1, QStringLiteral("Resultado da consulta"));

    Label2 = kit::rotulo(aba0, "Label2", QStringLiteral("Relação de depósitos"), {180, 180, 5000, 285});
    LST_FILIAL = kit::listaMarcacao(aba0, "LST_FILIAL", {180, 480, 5000, 3900});
    ChkIgnorarProdutoSemEndereco = kit::caixaMarcacao(aba0, "ChkIgnorarProdutoSemEndereco",
                                                 QStringLiteral("Ignorar produto sem endereço no ERP"), {180, 4560, 5000, 300});
    ChkOrdemEndereco = kit::caixaMarcacao(aba0, "ChkOrdemEndereco", QStringLiteral("Ordenar por endereçamento"), {180, 4920, 5000, 300});
    ChkSomenteProdutosComDivergencia =
        kit::caixaMarcacao(aba0, "ChkSomenteProdutosComDivergencia", QStringLiteral("Somente produtos com divergência de endereço"),
                      {180, 5280, 5000, 300});
    ChkPrt = kit::caixaMarcacao(aba0, "ChkPrt", QStringLiteral("Todas as ruas"), {5400, 165, 6000, 300});
    LST_PRAT = kit::listaMarcacao(aba0, "LST_PRAT", {5400, 480, 6200, 6900});

    poe(CmdPesquisar, aba1, {120, 120, 1215, 375});
    poe(CMD_COPIAR, aba1, {1395, 120, 1215, 375});
    Shape3 = kit::rotulo(aba1, "Shape3", {}, {2880, 188, 240, 240});
    Shape3->setAutoFillBackground(true);
    kit::corFundo(Shape3, CorDivergente);
    Shape3->setFrameShape(QFrame::Box);
    Label9 = kit::rotulo(aba1, "Label9", QStringLiteral("Endereço diferente entre ERP e Wms"), {3200, 165, 4200, 285});
    Label1_2 = kit::rotulo(aba1, "Label1_2", QStringLiteral("Quantidade de endereços"), {7500, 165, 2500, 285});
    Label1_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_QT_TOT = kit::rotulo(aba1, "LBL_QT_TOT", QStringLiteral("0"), {10080, 165, 1500, 285});
    LBL_QT_TOT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kit::negrito(LBL_QT_TOT);
    poe(MSHFlexGrid1, aba1, {120, 600, 11520, 6780});
    // The 84 spaces widen the description column in the drawn layout.
    MSHFlexGrid1->setFormatString(QStringLiteral(">Filial  |>Código        |<Descrição") + QString(84, QLatin1Char(' ')) +
                                  QStringLiteral("|> Endereço ERP|>Endereço Wms "));

    poe(LBL_INFO_PROGRES, Frame1, {60, 8010, 11880, 300});
    poe(PB, Frame1, {0, 8430, 12000, 240});

    // Ticking or clearing "Todas as ruas" ticks or clears every street in the list.
    connect(ChkPrt, &QCheckBox::clicked, this, [this](bool marcado) { MarcaTodos(*LST_PRAT, marcado); });
    connect(LST_FILIAL, &ListaSelecao::Click, this, [this] {
        // A click leaves only the clicked branch ticked.
        if (LST_FILIAL->ListIndex() >= 0) SelecaoUnica(*LST_FILIAL, qint16(LST_FILIAL->ListIndex()));
    });
    // The menu acts on the row it is opened on.
    MSHFlexGrid1->setBotaoDireitoMoveLinha(true);
    // Only the button is passed on; modifiers and position are dropped.
    connect(MSHFlexGrid1, &GradeFlex::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { MSHFlexGrid1_MouseDown(b); });
}

void EST_END_DISP_CONS::limpaTela() {
    SSTab1->setCurrentIndex(0);
    LBL_QT_TOT->setText(QStringLiteral("0"));
    ChkIgnorarProdutoSemEndereco->setChecked(true);
    ChkSomenteProdutosComDivergencia->setChecked(false);
    ChkPrt->setChecked(true);
    try {
        CarregaLista(*LST_FILIAL, QStringLiteral("PRC_FILIAL"), QStringLiteral("NM_FANT"), QStringLiteral("CD_FILIAL"),
                     QStringLiteral("FILIAL_MTZ = 1 OR FLAG_OPERADOR_LOG = 1 "), QString(), false);
        CarregaLista(*LST_PRAT, QStringLiteral("EST_PROD_PRT"), QStringLiteral("DS_PRT"), QStringLiteral("CD_PRT"), QString(),
                     QStringLiteral("DS_PRT"), true);
    } catch (const db::ErroBanco& e) {
        // A failed list load is reported through TrataErro; the lists keep whatever was loaded
        // before the failure.
        TrataErro(e.info(), true, false, false);
    }
}

void EST_END_DISP_CONS::pesquisa() {
    // Copying stays off until a query returns rows; a failed or empty search leaves it off and the
    // count at 0.
    CMD_COPIAR->setEnabled(false);
    LBL_QT_TOT->setText(QStringLiteral("0"));
    CedeVez();
    LimpaGrid(*MSHFlexGrid1);

    // The lists are on the first tab: show it, or the focus could not go there.
    const QString filiais = ListaSelecionados(*LST_FILIAL, false);
    if (filiais.isEmpty()) {
        MsgAdvertencia(QStringLiteral("Escolha uma filial"));
        SSTab1->setCurrentIndex(0);
        DefineFoco(LST_FILIAL);
        return;
    }
    // Without a street the statement would end in "IN " and the database refuse it.
    const QString ruas = ListaSelecionados(*LST_PRAT, false);
    if (ruas.isEmpty()) {
        MsgAdvertencia(QStringLiteral("Escolha uma rua"));
        SSTab1->setCurrentIndex(0);
        DefineFoco(LST_PRAT);
        return;
    }

    // Every path from here reaches encerraFase at the end; the early returns above come before the
    // phase starts.
    iniciaFase(QStringLiteral("Consultanto endereços para comparação"));
    db::Recordset rs;
    const bool consultou = ExecutaConsulta(
        rs, TabelaConsultaEnderecos(), CamposConsultaEnderecos(),
        CriterioConsultaEnderecos(G().CodigoEmpresa, filiais, ruas, ChkIgnorarProdutoSemEndereco->isChecked()),
        OrdemConsultaEnderecos(ChkOrdemEndereco->isChecked()), BancoErp, LeituraSemBloqueio, SemLimiteDeTempo);
    // The fill runs only on a query that succeeded and returned at least one row.
    if (consultou && !rs.eof()) {
        const bool somenteDivergentes = ChkSomenteProdutosComDivergencia->isChecked();
        const Preenchimento p =
            preencheGrade(rs, QStringLiteral("Preenchendo o resultado da consulta"), [&](const db::Recordset& r) {
                // One WMS lookup per ERP row, made before any filter decides whether the row is
                // listed.
                const QString wms = BuscaEnderecoWms(r.campo(QStringLiteral("CD_PROD")).toInt());
                // A lookup that failed is no location: listed it would read as a divergence.
                if (G().UltimaConsultaFalhou) return Linha::Para;
                const QString endereco = r.texto(QStringLiteral("ENDERECO"));
                // The WMS text is compared with the ERP address as SomenteNumeros returns it,
                // while the grid shows the ERP address as read.
                const bool divergente = wms != SomenteNumeros(endereco);
                // A row the filter skips is neither listed nor counted.
                if (somenteDivergentes && !divergente) return Linha::Pulada;
                MSHFlexGrid1->AddItem(NumeroComZeros(r.campo(QStringLiteral("CD_FILIAL")).toLongLong(), 3) + QLatin1Char('\t') +
                                      NumeroComZeros(r.campo(QStringLiteral("CD_PROD")).toLongLong(), 6) + QLatin1Char('\t') +
                                      r.texto(QStringLiteral("DS_PROD")) + QLatin1Char('\t') + endereco + QLatin1Char('\t') +
                                      wms);
                if (divergente) {
                    // The row just added is the last one in the grid.
                    const int linha = MSHFlexGrid1->Rows() - 1;
                    // All five columns of the row are tinted.
                    for (int c = 0; c < 5; ++c) MSHFlexGrid1->setCellBackColor(linha, c, CorDivergente);
                }
                return Linha::Listada;
            });
        // With rows listed, the empty row 1 LimpaGrid left is removed; with none, it stays as the
        // grid's only row.
        if (p.listadas > 0) MSHFlexGrid1->RemoveItem(1);
        CMD_COPIAR->setEnabled(true);
        // The count covers only listed rows, so rows the divergence filter skipped are not in it.
        LBL_QT_TOT->setText(contagemFormatada(p.listadas));
    }
    encerraFase();
}

QString EST_END_DISP_CONS::enderecoCorrente() const {
    // Column 3 of the current row, trimmed; empty for the header or a row past the end.
    const int r = MSHFlexGrid1->Row();
    if (r < 1 || r >= MSHFlexGrid1->Rows()) return {};
    return MSHFlexGrid1->TextMatrix(r, 3).trimmed();
}

void EST_END_DISP_CONS::MSHFlexGrid1_MouseDown(Qt::MouseButton botao) {
    // Only the right button, and only while the screen is not busy with another action.
    if (botao != Qt::RightButton || ocupada()) return;
    // The ERP address is column 3; a row without one (the empty row) has nothing to mark.
    const QString endereco = enderecoCorrente();
    if (endereco.isEmpty()) return;
    Acao acao(*this);
    const EstadoEndereco estado = SituacaoEndereco(endereco);
    // When the address's state cannot be told, no menu opens.
    if (estado == EstadoEndereco::Desconhecido) return;
    // The menu holds only the entry that changes the current state: an active address gets 1, any
    // other known state gets 2.
    const qint16 comando = qint16(EscolhaMenu({estado == EstadoEndereco::Ativo
                                                   ? EntradaMenu{1, QStringLiteral("Inativar endereço")}
                                                   : EntradaMenu{2, QStringLiteral("Ativar endereço")}}));
    CedeVez();
    // The choice goes through ExecutaOpcaoMenuEndereco, where any value but 1 or 2 does nothing.
    ExecutaOpcaoMenuEndereco(comando);
}

void EST_END_DISP_CONS::ExecutaOpcaoMenuEndereco(qint16 Comando) {
    // The row is read again here, so a call that does not come from the menu acts on the current
    // row too; without a row nothing happens.
    const QString endereco = enderecoCorrente();
    if (endereco.isEmpty()) return;
    Acao acao(*this);
    switch (Comando) {
    case 1:
        // Any answer other than 6 leaves without acting.
        if (PerguntaSimNao(QStringLiteral("Deseja inativar o endereço selecionado? "), 0) != 6) return;
        // Only a successful inactivation searches again.
        if (InativaEndereco(endereco)) Pesquisar();
        break;
    case 2:
        if (PerguntaSimNao(QStringLiteral("Deseja ativar o endereço selecionado? "), 0) != 6) return;
        // A failed activation is reported with MsgTransacaoNaoEfetuada; a successful one leaves
        // the grid as it was.
        if (!AtivaEndereco(endereco)) MsgTransacaoNaoEfetuada();
        break;
    default: break;
    }
}
