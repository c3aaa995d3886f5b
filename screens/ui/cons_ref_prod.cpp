/*
 * Shows the products a set of candidates names, each with its description and stock, in a
 * fixed-size dialog, and copies the chosen code to Retorno1 on a double-click or Enter.
 * IniciaReferencia must run before exec: it copies the candidates and loads the grid from the ERP,
 * one row per product found, moving the progress bar as it goes.
 */
#include "screens/ui/cons_ref_prod.h"
#include "platform/ui/grade_flex.h"
#include "shared/configuracao.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/rotinas_sql.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

CONS_REF_PROD::CONS_REF_PROD(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("CONS_REF_PROD"));
    setWindowTitle(QStringLiteral("Códigos encontrados"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    FLEX_REF_FORN = new GradeFlex(this);
    FLEX_REF_FORN->setObjectName(QStringLiteral("FLEX_REF_FORN"));
    FLEX_REF_FORN->setFormatString(
        QStringLiteral(">Código        |< Descrição produto                                                              |> Estoque                "));
    LBL_INFO_PROGRES = new QLabel(this);
    LBL_INFO_PROGRES->setObjectName(QStringLiteral("LBL_INFO_PROGRES"));
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setTextVisible(false);
    PB->setRange(0, 100);
    PB->setValue(0);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(FLEX_REF_FORN, 1);
    tudo->addWidget(LBL_INFO_PROGRES);
    tudo->addWidget(PB);

    // Wide enough for the three columns as drawn, and no wider.
    int largura = 0;
    // The sum of the columns' widths as kit::pixels converts them, plus the grid's frame on both
    // sides and 40 of margin; the height is fixed at 300.
    for (int c = 0; c < FLEX_REF_FORN->Cols(); ++c) largura += kit::pixels(FLEX_REF_FORN->ColWidth(c));
    setFixedSize(largura + 2 * FLEX_REF_FORN->frameWidth() + 40, 300);

    connect(FLEX_REF_FORN, &GradeFlex::DblClick, this, [this] {
        // Row 0 is the header: a double-click on it, or outside the rows, chooses nothing.
        if (FLEX_REF_FORN->MouseRow() >= 1) escolhe();
    });
    // The grid has the focus whenever the chooser is open: nothing else takes it.
    connect(FLEX_REF_FORN, &GradeFlex::KeyDown, this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) escolhe();
    });
    CentralizaForm(this);
}

void CONS_REF_PROD::IniciaReferencia(const CandidatosProduto& Rs) {
    rs_ = Rs;
    CarregaCodigosEncontrados();
}

void CONS_REF_PROD::CarregaCodigosEncontrados() {
    LimpaGrid(*FLEX_REF_FORN);
    QStringList marcas;
    QVariantList codigos;
    // One ? per candidate, bound in order to the codes: three candidates give "IN (?,?,?)". With
    // none, no query runs, rs stays at its end and the grid stays empty.
    for (const CandidatoProduto& c : rs_) {
        marcas << QStringLiteral("?");
        codigos << c.Cd_Prod;
    }
    db::Recordset rs;
    if (!codigos.isEmpty())
        ExecutaConsulta(rs, QStringLiteral("EST_PROD"), QStringLiteral("EST_PROD.CD_PROD, EST_PROD.DS_PROD"),
                        QStringLiteral("EST_PROD.CD_EMP = ") + QString::number(G().CodigoEmpresa) +
                            QStringLiteral(" AND EST_PROD.CD_PROD IN (") + marcas.join(u',') + u')',
                        codigos, QStringLiteral("EST_PROD.CD_PROD"), BancoErp);
    PB->setMinimum(0);
    PB->setValue(0);
    const int total = rs.contagem();
    for (int i = 1; !rs.eof(); rs.moveProximo(), ++i) {
        const double codigo = ValorCampo(rs.campo(QStringLiteral("CD_PROD")));
        const double estoque = BuscaEstoque(0, codigo, 1, 0, 0);
        // The code padded to six digits, e.g. 123 shows as "000123"; this is the text escolhe
        // later copies to Retorno1.
        FLEX_REF_FORN->AddItem(QStringLiteral("%1").arg(qint64(codigo), 6, 10, QLatin1Char('0')) + u'\t' +
                               rs.texto(QStringLiteral("DS_PROD")) + u'\t' + FormatoPadrao(estoque));
        AtualizaProgresso(this, i, total);
    }
    // The products follow the empty row LimpaGrid leaves; once at least one was added, that empty
    // row 1 is dropped.
    if (total > 0) FLEX_REF_FORN->RemoveItem(1);
    PB->setValue(0);
    LBL_INFO_PROGRES->clear();
}

void CONS_REF_PROD::escolhe() {
    const int r = FLEX_REF_FORN->Row();
    // Neither the header nor a row past the end can be chosen.
    if (r < 1 || r >= FLEX_REF_FORN->Rows()) return;
    G().Retorno1 = FLEX_REF_FORN->TextMatrix(r, 0);
    accept();
}
