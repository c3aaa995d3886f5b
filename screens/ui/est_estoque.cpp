/*
 * Compares each product's ERP stock with its WMS stock for one branch, filtered by lines, one
 * product, negative stock or divergence, and lists them with a mark column. From the grid's menu
 * the operator generates a WMS entry order for marked rows whose WMS stock is below the ERP's,
 * equals the ERP stock to the WMS's, or undoes a segregation adjustment. An import file runs the
 * search once per line, with that line's code in the product box, appending to the grid. The
 * product box pads its code on focus and looks the product up on leaving, opening the chooser when
 * the code may mean several products.
 */
#include "screens/ui/est_estoque.h"
#include "platform/db/erro_banco.h"
#include "platform/db/recordset.h"
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "screens/busca_produto.h"
#include "screens/conferencia_estoque.h"
#include "screens/ui/cons_ref_prod.h"
#include "screens/ui/glb_consulta.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/texto.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

const DescricaoTela EST_ESTOQUE::Descricao{"EST_ESTOQUE", "Vortelo - Análise de estoque entre ERP e WMS Zelvo",
                                           "MSHFlexProdEstoque", true, true, true, false};

namespace {

// The tint of divergent rows, also shown in the legend square Shape3.
const QColor CorDivergente = kit::cor(0x00C0C0FF);
// Grid column indexes in the order the format string draws them; Colunas is their count, 8.
enum Coluna { ColMarca, ColFilial, ColCodigo, ColDescricao, ColErp, ColWms, ColData, ColUsuario, Colunas };

QPushButton* botaoDica(QWidget* pai, const char* nome, const QString& texto, const char* dica, const kit::Twips& onde) {
    QPushButton* b = kit::botao(pai, nome, texto, onde);
    // A null dica leaves the button without a tooltip.
    if (dica) b->setToolTip(QString::fromUtf8(dica));
    return b;
}

// comZeros(42, 3) gives "042"; a value with more digits than asked for is not cut.
QString comZeros(qint64 v, int digitos) { return QStringLiteral("%1").arg(v, digitos, 10, QLatin1Char('0')); }

// "###,###": thousands grouped with the workstation's separator, even where its locale omits it.
QString contagemFormatada(int n) {
    if (n == 0) return QStringLiteral("0");
    QLocale local;
    // Clearing OmitGroupSeparator forces grouping, so 12345 shows with the locale's separator
    // between 12 and 345.
    local.setNumberOptions(local.numberOptions() & ~QLocale::OmitGroupSeparator);
    return local.toString(n);
}

// The cast to qint64 drops any fraction of the value: 12.9 gives 12.
qint64 valorCaixa(const QString& texto) { return qint64(ValorNumerico(texto)); }

}  // namespace

EST_ESTOQUE::EST_ESTOQUE(QWidget* pai) : TelaConferencia(Descricao, pai) {
    // The frame stops above the progress bar, which sits on the window itself beneath it.
    setFixedSize(kit::pixels(15360), kit::pixels(9690));
    kit::posiciona(Frame1, {0, 0, 15360, 9360});
    // The result grid is the one the base screen provides, not a new one.
    MSHFlexProdEstoque = grade;

    kit::rotulo(Frame1, "Label1", QStringLiteral("Filial"), {120, 60, 3000, 240});
    LST_FILIAL = kit::listaMarcacao(Frame1, "LST_FILIAL", {120, 300, 3000, 1740});
    CHK_TODAS_SECOES = kit::caixaMarcacao(Frame1, "CHK_TODAS_SECOES", QStringLiteral("Todas as linhas"), {3300, 30, 3600, 270});
    LST_SECOES = kit::listaMarcacao(Frame1, "LST_SECOES", {3300, 300, 3600, 1740});
    LST_SECOES->setToolTip(QStringLiteral("Relação de seção"));
    ChkSomenteProdutosComDivergencia =
        kit::caixaMarcacao(Frame1, "ChkSomenteProdutosComDivergencia", QStringLiteral("Somente produtos com divergência de estoque"),
                      {7080, 60, 5400, 270});
    ChkProdutoEstoqueNegativo = kit::caixaMarcacao(Frame1, "ChkProdutoEstoqueNegativo",
                                              QStringLiteral("Somente produtos com estoque negativo"), {7080, 360, 5400, 270});
    ChkInfProduto = kit::caixaMarcacao(Frame1, "ChkInfProduto", QStringLiteral("Informar produto para análise"), {7080, 660, 5400, 270});

    Frame2 = kit::quadro(Frame1, "Frame2", {}, {7080, 945, 8160, 1125});
    kit::rotulo(Frame2, "Label2", QStringLiteral("Código"), {120, 30, 1200, 240});
    TXT_CD_PROD = kit::caixaTexto(Frame2, "TXT_CD_PROD", {120, 270, 1200, 315});
    TXT_CD_PROD->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TXT_CD_PROD->setToolTip(QStringLiteral("Código do produto"));
    CMD_PESQ = botaoDica(Frame2, "CMD_PESQ", QStringLiteral("..."), nullptr, {1350, 270, 345, 315});
    kit::rotulo(Frame2, "Label3", QStringLiteral("Descrição do Produto"), {1800, 30, 4000, 240});
    LBL_DS_PROD = kit::rotulo(Frame2, "LBL_DS_PROD", {}, {1800, 270, 6240, 315});
    LBL_DS_PROD->setFrameShape(QFrame::Box);
    Txt_Arq_Ent = kit::caixaTexto(Frame2, "Txt_Arq_Ent", {120, 690, 4440, 315});
    // Only the file chooser sets the path.
    Txt_Arq_Ent->setReadOnly(true);
    Txt_Arq_Ent->setToolTip(QStringLiteral("Caminho do arquivo de importação"));
    CMD_PESQ_ARQ = botaoDica(Frame2, "CMD_PESQ_ARQ", QStringLiteral("..."), "Pesquisar arquivo de importação", {4590, 690, 345, 315});
    CMD_IMP_ARQ_ENT =
        botaoDica(Frame2, "CMD_IMP_ARQ_ENT", QStringLiteral("Importar"), "Importar arquivo de importação", {5040, 690, 1215, 315});
    CmdLayout = botaoDica(Frame2, "CmdLayout", QStringLiteral("Visualizar Layout"), nullptr, {6330, 690, 1710, 315});

    poe(CmdPesquisar, Frame1, {120, 2160, 1215, 375});
    poe(CMD_COPIAR, Frame1, {1395, 2160, 1215, 375});
    Shape3 = kit::rotulo(Frame1, "Shape3", {}, {2880, 2228, 240, 240});
    Shape3->setAutoFillBackground(true);
    kit::corFundo(Shape3, CorDivergente);
    Shape3->setFrameShape(QFrame::Box);
    Label9 = kit::rotulo(Frame1, "Label9", QStringLiteral("Estoque diferente entre ERP e Wms"), {3200, 2205, 4200, 285});
    auto* titulo = kit::rotulo(Frame1, "Label1_2", QStringLiteral("Quantidade de endereços"), {9600, 2205, 3600, 285});
    titulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_QT_TOT = kit::rotulo(Frame1, "LBL_QT_TOT", QStringLiteral("0"), {13320, 2205, 1800, 285});
    LBL_QT_TOT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kit::negrito(LBL_QT_TOT);

    poe(MSHFlexProdEstoque, Frame1, {120, 2640, 15120, 6300});
    MSHFlexProdEstoque->setFormatString(
        QStringLiteral("OrEnt|>Filial  |>Código         |<Descrição") + QString(82, QLatin1Char(' ')) +
        QStringLiteral("|> Estoque ERP|>Estoque Wms |^Data hora envio segregado|<Usuário") + QString(31, QLatin1Char(' ')));
    // The drawing's description and user columns are wider than the window: the user column as wide
    // as its longest text, the description what the others leave, so nothing scrolls away.
    MSHFlexProdEstoque->setColWidth(ColUsuario, 2520);
    // The description gets 15120, the grid's width, less 90 and less every other column's width,
    // and never less than 2400.
    int resto = 15120 - 90;
    for (int c = 0; c < MSHFlexProdEstoque->Cols(); ++c)
        if (c != ColDescricao) resto -= MSHFlexProdEstoque->ColWidth(c);
    MSHFlexProdEstoque->setColWidth(ColDescricao, qMax(2400, resto));
    poe(LBL_INFO_PROGRES, Frame1, {60, 9030, 15240, 300});
    poe(PB, this, {0, 9420, 15360, 240});

    // A click leaves only the clicked branch ticked, so filialMarcada finds at most one.
    connect(LST_FILIAL, &ListaSelecao::Click, this, [this] {
        if (LST_FILIAL->ListIndex() >= 0) SelecaoUnica(*LST_FILIAL, qint16(LST_FILIAL->ListIndex()));
    });
    connect(CHK_TODAS_SECOES, &QCheckBox::clicked, this, [this](bool marcado) { MarcaTodos(*LST_SECOES, marcado); });
    // The two filters exclude each other: ticking one clears and disables the other, and clearing
    // it enables the other again.
    connect(ChkSomenteProdutosComDivergencia, &QCheckBox::toggled, this,
            [this] { exclusivas(ChkSomenteProdutosComDivergencia, ChkProdutoEstoqueNegativo); });
    connect(ChkProdutoEstoqueNegativo, &QCheckBox::toggled, this,
            [this] { exclusivas(ChkProdutoEstoqueNegativo, ChkSomenteProdutosComDivergencia); });
    // The code and import box is usable only while ChkInfProduto is ticked.
    connect(ChkInfProduto, &QCheckBox::toggled, Frame2, &QWidget::setEnabled);
    connect(CMD_PESQ, &QPushButton::clicked, this, &EST_ESTOQUE::CMD_PESQ_Click);
    connect(CMD_PESQ_ARQ, &QPushButton::clicked, this, &EST_ESTOQUE::CMD_PESQ_ARQ_Click);
    connect(CMD_IMP_ARQ_ENT, &QPushButton::clicked, this, &EST_ESTOQUE::importaArquivo);
    connect(CmdLayout, &QPushButton::clicked, this, &EST_ESTOQUE::CmdLayout_Click);
    // A double-click or Space toggles the current row's mark.
    connect(MSHFlexProdEstoque, &GradeFlex::DblClick, this, &EST_ESTOQUE::marcaLinha);
    connect(MSHFlexProdEstoque, &GradeFlex::KeyDown, this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_Space) marcaLinha();
    });
    // The menu acts on the row it is opened on.
    MSHFlexProdEstoque->setBotaoDireitoMoveLinha(true);
    connect(MSHFlexProdEstoque, &GradeFlex::MouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        // Only the right button opens the menu, on the row the grid has already made current.
        if (b == Qt::RightButton) abreMenu();
    });
    // Disabled to match the unticked ChkInfProduto, since toggled fires only on a change.
    Frame2->setEnabled(false);
}

void EST_ESTOQUE::passosCarga() {
    TXT_CD_PROD->clear();
    LBL_DS_PROD->clear();
}

void EST_ESTOQUE::limpaTela() {
    Txt_Arq_Ent->clear();
    CMD_IMP_ARQ_ENT->setEnabled(false);
    LBL_QT_TOT->setText(QStringLiteral("0"));
    ChkInfProduto->setChecked(false);
    Frame2->setEnabled(false);
    // Set explicitly as well: when the boxes already hold these values, toggled does not fire and
    // exclusivas does not run.
    ChkSomenteProdutosComDivergencia->setChecked(true);
    ChkProdutoEstoqueNegativo->setChecked(false);
    ChkProdutoEstoqueNegativo->setEnabled(false);
    CHK_TODAS_SECOES->setChecked(false);
    try {
        CarregaLista(*LST_FILIAL, QStringLiteral("PRC_FILIAL"), QStringLiteral("NM_FANT"), QStringLiteral("CD_FILIAL"),
                     QStringLiteral("FILIAL_MTZ = 1 OR FLAG_OPERADOR_LOG = 1 "), QString(), false);
        CarregaLista(*LST_SECOES, QStringLiteral("EST_ARV_MERC_LINHA"), QStringLiteral("DS_ARV_MERC_LINHA"),
                     QStringLiteral("CD_ARV_MERC_LINHA"), QString(), QStringLiteral("DS_ARV_MERC_LINHA"), false);
    } catch (const db::ErroBanco& e) {
        TrataErro(e.info(), true, false, false);
    }
}

void EST_ESTOQUE::exclusivas(QCheckBox* marcada, QCheckBox* outra) {
    if (marcada->isChecked()) {
        // The blocker keeps the cleared box from running its own toggled handler back into this
        // one.
        QSignalBlocker bloqueio(outra);
        outra->setChecked(false);
        outra->setEnabled(false);
    } else {
        outra->setEnabled(true);
    }
}

// The data of the first ticked branch, or 0 when none is ticked.
qint32 EST_ESTOQUE::filialMarcada() const {
    for (int i = 0; i < LST_FILIAL->ListCount(); ++i)
        if (LST_FILIAL->Selected(i)) return LST_FILIAL->ItemData(i);
    return 0;
}

// Rows from 1 to the last whose branch column passes CodigoNumerico; row 0, the header, never
// counts.
bool EST_ESTOQUE::linhaDeDados(int r) const {
    return r >= 1 && r < MSHFlexProdEstoque->Rows() && CodigoNumerico(MSHFlexProdEstoque->TextMatrix(r, ColFilial));
}

// --- the search ---------------------------------------------------------------------------

void EST_ESTOQUE::Pesquisar(bool FlagCarregaCarregaArquivo) {
    // The normal search goes through the base screen's Pesquisar; the import's search of each line
    // runs buscaEstoque in append mode under its own Acao.
    if (!FlagCarregaCarregaArquivo) {
        TelaConferencia::Pesquisar();
        return;
    }
    Acao acao(*this);
    buscaEstoque(true);
}

// On a database error, the phase is closed here because buscaEstoque left before reaching
// encerraFase.
void EST_ESTOQUE::pesquisa() {
    try {
        buscaEstoque(false);
    } catch (const db::ErroBanco& e) {
        TrataErro(e.info(), true, false, false);
        encerraFase();
    }
}

void EST_ESTOQUE::buscaEstoque(bool anexa) {
    auto& g = ::G();
    GradeFlex& gr = *MSHFlexProdEstoque;
    // Reset at each call and set again when a read fails, so the import can tell which line
    // stopped.
    paradaPorFalha_ = false;
    CMD_COPIAR->setEnabled(false);
    LBL_QT_TOT->setText(QStringLiteral("0"));
    CedeVez();
    // Append mode keeps the rows of earlier import lines.
    if (!anexa) LimpaGrid(gr);

    FiltroEstoque f;
    f.filial = filialMarcada();
    if (f.filial == 0) {
        MsgAdvertencia(QStringLiteral("Escolha uma filial"));
        DefineFoco(LST_FILIAL);
        return;
    }
    if (ChkInfProduto->isChecked()) {
        // Only a code wholly of digits: "12A" is no product 12.
        if (!CodigoNumerico(TXT_CD_PROD->text())) TXT_CD_PROD->setText(QStringLiteral("0"));
        // A box set to "0" above gives produto 0 and the warning below.
        f.produto = qint32(valorCaixa(TXT_CD_PROD->text()));
        if (f.produto <= 0) {
            MsgAdvertencia(QStringLiteral("Informe o produto para iniciar pesquisa"));
            DefineFoco(TXT_CD_PROD);
            return;
        }
    }
    f.negativo = ChkProdutoEstoqueNegativo->isChecked();
    // The selected lines are split on commas, each one read as a number: "3,7" gives {3, 7}, and
    // empty parts are skipped.
    for (const QString& l : ListaSelecionados(*LST_SECOES, true).split(u',', Qt::SkipEmptyParts)) f.linhas << l.toInt();

    // In append mode PB is the import's: the line's search leaves it alone.
    QScopedValueRollback<bool> barra(barraDoChamador, anexa);
    iniciaFase(QStringLiteral("Consultanto endereços para comparação"));
    db::Recordset rs;
    if (ConsultaEstoque(rs, f) && !rs.eof()) {
        const bool negativo = f.negativo;
        const bool soDivergentes = ChkSomenteProdutosComDivergencia->isChecked();
        // This reads the box's value, not ChkInfProduto: a code left in the box with the option
        // off still fetches every listed row's last segregation.
        const bool comProduto = valorCaixa(TXT_CD_PROD->text()) > 0;
        const auto linha = [&](const db::Recordset& r) {
            const qint32 produto = Inteiro32Campo(r.campo(QStringLiteral("CD_PROD")));
            const std::optional<double> wms = BuscaEstoqueWms(produto);
            // A failed read is no stock of 0: listed, it would order the whole ERP stock.
            if (!wms) return Linha::Para;
            // Both stocks are compared as the texts TextoEstoque writes, so two values that print
            // alike count as equal.
            const QString textoErp = TextoEstoque(ValorCampo(SemNulo(r.campo(QStringLiteral("QT_EST")))));
            const QString textoWms = TextoEstoque(*wms);
            const bool divergente = textoErp != textoWms;
            // A row is kept when the negative filter is on, when the divergence filter is off, or
            // when the row diverges.
            if (!(negativo || !soDivergentes || divergente)) return Linha::Pulada;
            UltimoSegregado u;
            // The last segregation is read only for divergent rows or when a product was given;
            // other rows leave date and user empty.
            if (divergente || comProduto) {
                const auto lido = BuscaUltimoSegregado(produto, f.filial);
                // A failed segregation read stops the fill, as a failed stock read does.
                if (!lido) return Linha::Para;
                u = *lido;
            }
            // Column 0 starts empty and only carries the mark picture.
            gr.AddItem(QString() + QLatin1Char('\t') + comZeros(Inteiro32Campo(r.campo(QStringLiteral("CD_FILIAL"))), 3) +
                       QLatin1Char('\t') + comZeros(produto, 6) + QLatin1Char('\t') + r.texto(QStringLiteral("DS_PROD")) +
                       QLatin1Char('\t') + textoErp + QLatin1Char('\t') + textoWms + QLatin1Char('\t') + u.Data +
                       QLatin1Char('\t') + u.Usuario);
            const int n = gr.Rows() - 1;
            gr.setCellPicture(n, ColMarca, FiguraLinha(FiguraCaixaVazia));
            gr.setCellPictureAlignment(n, ColMarca, GradeFlex::CentroCentro);
            // RowData holds the mark: 0 unmarked, 1 marked.
            gr.setRowData(n, 0);
            if (divergente)
                for (int c = 0; c < Colunas; ++c) gr.setCellBackColor(n, c, CorDivergente);
            return Linha::Listada;
        };
        const Preenchimento p = preencheGrade(rs, QStringLiteral("Preenchendo o resultado da consulta.  \"ESC para cancelar pesquisa\""), linha);
        // The import checks this stop flag after each line.
        paradaPorFalha_ = p.parada;
        // The empty row 1 is dropped once real rows follow it; in append mode it is already gone
        // after the first line that listed something.
        if (gr.Rows() > 2 && gr.TextMatrix(1, ColFilial).trimmed().isEmpty()) gr.RemoveItem(1);
        CMD_COPIAR->setEnabled(true);
        // Every row added is a product's; only the empty row LimpaGrid leaves is not (an import
        // would otherwise count the whole grid again at each line).
        const int produtos = gr.Rows() - 1 - (gr.Rows() > 1 && !linhaDeDados(1));
        LBL_QT_TOT->setText(contagemFormatada(produtos));
    } else if (g.UltimaConsultaFalhou) {
        // A query that failed outright also stops the import at this line.
        paradaPorFalha_ = true;
    }
    encerraFase();
}

// --- the product box ----------------------------------------------------------------------

bool EST_ESTOQUE::eventFilter(QObject* alvo, QEvent* e) {
    // Only the product box's focus and keys are handled here; every event still goes on to the
    // base screen's filter unless consumed.
    if (alvo == TXT_CD_PROD) {
        if (e->type() == QEvent::FocusIn) {
            aoEntrarProduto(static_cast<QFocusEvent*>(e)->reason());
        } else if (e->type() == QEvent::FocusOut) {
            // Another window taking the activation (a message, the chooser) is no leaving.
            const auto razao = static_cast<QFocusEvent*>(e)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) aoSairProduto();
        } else if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            // Enter on an empty or zero code moves to the search button, and the key goes no
            // further.
            if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && valorCaixa(TXT_CD_PROD->text()) == 0) {
                DefineFoco(CMD_PESQ);
                return true;
            }
        }
    }
    return TelaConferencia::eventFilter(alvo, e);
}

void EST_ESTOQUE::aoEntrarProduto(Qt::FocusReason motivo) {
    // Ignored while aoSairProduto is looking a code up, so focus moving through the chooser does
    // not rewrite the box.
    if (buscandoProduto_) return;
    // E.g. "123" shows as "00123".
    TXT_CD_PROD->setText(comZeros(valorCaixa(TXT_CD_PROD->text()), 5));
    // The padded text is noted so that leaving without a change does not look the product up
    // again.
    textoAnotado_ = TXT_CD_PROD->text();
    temAnotado_ = true;
    SelecionaTexto(TXT_CD_PROD, motivo);
}

void EST_ESTOQUE::aoSairProduto(bool codigoDoProduto) {
    if (buscandoProduto_) return;
    const QString texto = TXT_CD_PROD->text();
    if (valorCaixa(texto) == 0) {
        LBL_DS_PROD->clear();
        return;
    }
    if (temAnotado_ && texto.toUpper() == textoAnotado_) return;
    // Held for the whole lookup and restored on every exit, including the early return when
    // nothing was chosen.
    const QScopedValueRollback<bool> buscando(buscandoProduto_, true);
    try {
        // A code the product search chose is a product code in every mode; a typed one keeps its mode.
        CandidatosProduto candidatos;
        if (codigoDoProduto) {
            CandidatoProduto escolhido;
            escolhido.Cd_Prod = QString::number(qint64(ValorNumerico(texto)));
            candidatos << escolhido;
        } else {
            candidatos = BuscaProdutoPorCodigo(texto);
        }
        QString codigo;
        // With zero or one candidate the code is that candidate's, or with none the typed text,
        // trimmed.
        if (candidatos.size() < 2) {
            codigo = candidatos.isEmpty() ? texto.trimmed() : candidatos.first().Cd_Prod.trimmed();
        } else {
            ::G().Retorno1 = QString();
            CONS_REF_PROD escolha(this);
            escolha.IniciaReferencia(candidatos);
            // Retorno1 was cleared before exec, so an empty value afterwards means no product was
            // chosen and the box stays as typed.
            escolha.exec();
            const QString r = ::G().Retorno1.toString().trimmed();
            if (r.isEmpty()) return;
            codigo = QString::number(qint64(ValorNumerico(r)));
        }
        TXT_CD_PROD->setText(codigo);
        // A code that is not wholly digits matched nothing (its leading digits are another product).
        QString descricao;
        if (CodigoNumerico(codigo))
            descricao = BuscaValorCampo(QStringLiteral("EST_PROD"), QStringLiteral("EST_PROD.DS_PROD"),
                                        QStringLiteral("CD_EMP = ? AND CD_PROD = ?"),
                                        {qint32(::G().CodigoEmpresa), qint64(ValorNumerico(codigo))}, BancoErp)
                            .toString();
        LBL_DS_PROD->setText(descricao);
        // An unknown product clears the box and, through Limpar, the screen.
        if (descricao.isEmpty()) {
            MsgInconsistencia(QStringLiteral("Produto não cadastrado."));
            TXT_CD_PROD->clear();
            Limpar();
        }
        // The note is dropped after each lookup; the next focus-in takes a new one.
        temAnotado_ = false;
    } catch (const db::ErroBanco& e) {
        TrataErro(e.info(), true, false, false);
        CursorNormal();
    }
}

// ConsultaProdutos leaves the chosen code in Retorno1, empty when none was chosen. The code goes
// into the box padded to five digits, the note is dropped so that the lookup runs, and Retorno1 is
// cleared afterwards.
void EST_ESTOQUE::CMD_PESQ_Click() {
    ConsultaProdutos();
    const QString r = ::G().Retorno1.toString().trimmed();
    if (r.isEmpty()) return;
    TXT_CD_PROD->setText(comZeros(qint64(ValorNumerico(r)), 5));
    temAnotado_ = false;
    // true: the chosen code is taken as a product code, without the chooser.
    aoSairProduto(true);
    ::G().Retorno1 = QString();
}

// --- marks and the menu -------------------------------------------------------------------

void EST_ESTOQUE::marcaLinha() {
    GradeFlex& gr = *MSHFlexProdEstoque;
    const int r = gr.Row();
    // Marks toggle only on data rows. An unmarked row is marked only when its WMS stock is below
    // the ERP's: ERP 10 with WMS 4 can be marked, ERP 4 with WMS 10 cannot.
    if (!linhaDeDados(r)) return;
    // Moves the grid's current column to the mark column.
    gr.setCol(ColMarca);
    if (gr.RowData(r) == 1) {
        gr.setCellPicture(r, ColMarca, FiguraLinha(FiguraCaixaVazia));
        gr.setRowData(r, 0);
    } else if (EstoqueDoTexto(gr.TextMatrix(r, ColWms)) < EstoqueDoTexto(gr.TextMatrix(r, ColErp))) {
        gr.setCellPicture(r, ColMarca, FiguraLinha(FiguraMarcada));
        gr.setRowData(r, 1);
    }
}

void EST_ESTOQUE::abreMenu() {
    if (ocupada()) return;
    GradeFlex& gr = *MSHFlexProdEstoque;
    // The grid made the row pointed at the current one; outside the rows it is 0, no row.
    const int r = gr.Row();
    const bool naLinha = r >= 1 && r < gr.Rows() && linhaDeDados(r);
    Acao acao(*this);
    // A value of 1 leaves out the equalizing entry.
    const qint32 ini = LeOutrosParametrosInteiro(QStringLiteral("Desabilitar Integracao Ajuste"));
    bool marcada = false;
    // One marked row anywhere in the grid makes this an entry order menu.
    for (int i = 1; i < gr.Rows() && !marcada; ++i) marcada = gr.RowData(i) == 1;
    QList<EntradaMenu> entradas;
    // Entries 1 and 2 exclude each other: with marks, only the order; without marks, equalizing
    // only when the row's two stock texts differ and its WMS stock is not negative.
    if (marcada) {
        entradas << EntradaMenu{1, QStringLiteral("Gerar ordem de entrada de produto no WMS Zelvo")};
    } else if (naLinha && ini != 1 && gr.TextMatrix(r, ColErp) != gr.TextMatrix(r, ColWms) &&
               EstoqueDoTexto(gr.TextMatrix(r, ColWms)) >= 0) {
        entradas << EntradaMenu{2, QStringLiteral("Igualar estoque ERP com o estoque WMS Zelvo")};
    }
    // The month judged is the one of the movement the undo would take back, not the date the row
    // shows (a segregation's, when there is one). The row's own branch: the list's tick may have
    // moved since the search.
    if (naLinha && DataDoTexto(gr.TextMatrix(r, ColData)).isValid() && filialMarcada() != 0 &&
        AjusteDesfazivel(qint16(gr.TextMatrix(r, ColFilial).toInt()), gr.TextMatrix(r, ColCodigo).toInt()))
        entradas << EntradaMenu{3, QStringLiteral("Excluir integração segregado WMS Zelvo com o ERP")};
    // The result goes through ExecutaOpcaoMenuEstoque, which ignores anything outside 1 to 3.
    const qint16 comando = qint16(EscolhaMenu(entradas));
    CedeVez();
    ExecutaOpcaoMenuEstoque(comando);
}

void EST_ESTOQUE::ExecutaOpcaoMenuEstoque(qint16 Comando) {
    if (Comando < 1 || Comando > 3) return;
    GradeFlex& gr = *MSHFlexProdEstoque;
    Acao acao(*this);
    // One confirmation for all three actions; any answer other than 6 does nothing.
    if (PerguntaSimNao(QStringLiteral("Deseja efetuar a gravação do registro atual?"), 0) != 6) return;
    switch (Comando) {
    case 1: {
        QVector<ItemOrdemEntrada> itens;
        qint16 filial = 0;
        for (int r = 1; r < gr.Rows(); ++r) {
            // Only marked data rows whose ERP stock is above the WMS's give items, each for the
            // difference: ERP 10 and WMS 4 order 6.
            if (gr.RowData(r) != 1 || !linhaDeDados(r)) continue;
            const double falta = EstoqueDoTexto(gr.TextMatrix(r, ColErp)) - EstoqueDoTexto(gr.TextMatrix(r, ColWms));
            if (falta <= 0) continue;
            // The order's branch is the one of the last row taken.
            filial = qint16(gr.TextMatrix(r, ColFilial).toInt());
            itens.push_back({gr.TextMatrix(r, ColCodigo).toInt(), falta});
        }
        if (itens.isEmpty()) return;
        // A recorded order searches again, which rebuilds the grid without marks.
        if (GravaOrdemEntrada(filial, itens)) Pesquisar();
        break;
    }
    case 2: {
        iniciaFase(QString());
        QVector<qint32> produtos;
        // One entry per grid row from row 1, with 0 where the row holds no data or both stocks
        // agree.
        for (int r = 1; r < gr.Rows(); ++r)
            produtos << (linhaDeDados(r) && EstoqueDoTexto(gr.TextMatrix(r, ColErp)) != EstoqueDoTexto(gr.TextMatrix(r, ColWms))
                             ? gr.TextMatrix(r, ColCodigo).toInt()
                             : 0);
        PB->setValue(0);
        // At least 1, so an empty list still gives a valid range.
        PB->setMaximum(qMax(1, int(produtos.size())));
        IgualaEstoqueWms(produtos, [this](int i) {
            PB->setValue(qMin(i + 1, PB->maximum()));
            CedeVez();
        });
        // The grid is not searched again after equalizing.
        encerraFase();
        CedeVez();
        break;
    }
    case 3: {
        const int r = gr.Row();
        if (!linhaDeDados(r)) return;
        const ResultadoDesfazAjuste d =
            DesfazUltimoAjuste(qint16(gr.TextMatrix(r, ColFilial).toInt()), gr.TextMatrix(r, ColCodigo).toInt());
        // Both of these results search again; any other result leaves the grid as it is.
        if (d == ResultadoDesfazAjuste::Desfeito || d == ResultadoDesfazAjuste::NaoEfetuado) Pesquisar();
        break;
    }
    default: break;
    }
}

// --- the import ---------------------------------------------------------------------------

void EST_ESTOQUE::CMD_PESQ_ARQ_Click() {
    const QString arquivo = interacao().escolheArquivo(QString(), QString(), false);
    if (arquivo.isEmpty()) return;
    Txt_Arq_Ent->setText(arquivo);
    // Importing is possible only after a file was chosen; limpaTela disables it again.
    CMD_IMP_ARQ_ENT->setEnabled(true);
}

void EST_ESTOQUE::CmdLayout_Click() {
    // The lines are joined with CRLF into a single message.
    MsgInformacao(QStringList{QStringLiteral("O layout do arquivo deverá ser gerado por codigo interno Ambrel, "),
                              QStringLiteral(" descrição do produto a ser importada separado por ;"), QStringLiteral(" Exemplo:"),
                              QStringLiteral(" 12345;nonononononono"), QStringLiteral(" 01234;nonononononono"),
                              QStringLiteral(" 32241;nonononononono"), QStringLiteral(" 00001;nonononononono"),
                              QStringLiteral(" 00012;nonononononono")}
                      .join(CRLF));
}

void EST_ESTOQUE::importaArquivo() {
    if (ocupada()) return;
    // The branch is checked before the grid is cleared, so a missing branch leaves the last result
    // on screen.
    if (filialMarcada() == 0) {
        MsgAdvertencia(QStringLiteral("Escolha uma filial"));
        DefineFoco(LST_FILIAL);
        return;
    }
    Acao acao(*this);
    iniciaFase(QString());
    LimpaGrid(*MSHFlexProdEstoque);
    CMD_COPIAR->setEnabled(true);
    // The whole file is read and checked before anything is searched: a bad file searches nothing.
    const ArquivoImportacao a = LeArquivoImportacao(Txt_Arq_Ent->text());
    if (a.estado != ArquivoImportacao::Lido) {
        encerraFase();
        if (a.estado == ArquivoImportacao::NaoEncontrado) MsgAdvertencia(MensagemArquivoImportacao(a));
        else MsgInconsistencia(MensagemArquivoImportacao(a));
        return;
    }
    // One progress step per line, with the maximum at least 1; in append mode buscaEstoque leaves
    // PB to the import.
    PB->setMaximum(qMax(1, int(a.linhas.size())));
    PB->setValue(0);
    for (int i = 0; i < a.linhas.size(); ++i) {
        PB->setValue(qMin(i + 1, PB->maximum()));
        CedeVez();
        // Each line's search starts with CancelaPesquisa off: Esc is looked at between lines too.
        if (CancelaPesquisa) break;
        // Each line's code goes into the product box; buscaEstoque reads it as the product only
        // while ChkInfProduto is ticked.
        TXT_CD_PROD->setText(a.codigos[i]);
        try {
            // true: append mode, under an Acao of its own.
            Pesquisar(true);
        } catch (const db::ErroBanco& e) {
            db::ErroInfo info = e.info();
            // The message names the line by its 1-based number and its text: the third line is
            // record 3.
            info.descricao = QStringLiteral("Erro ao importar o registro ") + QString::number(i + 1) + CRLF + a.linhas[i] +
                             CRLF + e.info().descricao;
            TrataErro(info, true, true, false);
            break;
        }
        // Esc during the line, or a failed read the line's search stopped at, ends the import here.
        if (CancelaPesquisa || paradaPorFalha_) break;
    }
    encerraFase();
}
