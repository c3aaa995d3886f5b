/*
 * Implements the search dialog. A key filter routes Enter and Esc, the constructor builds the
 * field list, search box, grid and the "not found" frame, and InicializaVariaveis_Pesq loads the
 * query's pieces and the field list from G().CamposPesquisa. pesquisa runs the query into the
 * shared recordset G().RecordsetCompartilhado and fills the grid through named steps that passo
 * guards. A title click sorts through ordenaPeloTitulo, and escolhe writes the chosen row's Col1
 * cell into G().Retorno1. The flag comResultados_ is set only after a complete fill and cleared
 * whenever the grid is reset; choosing and sorting do nothing while it is false.
 */
#include "screens/ui/glb_consulta.h"
#include "platform/db/erro_banco.h"
#include "platform/ui/grade_flex.h"
#include "screens/consulta.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include "shared/ui/interacao_ui.h"
#include "shared/ui/listas_grades.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>

// Enter in the search box searches and in the grid chooses; Esc steps back from the grid to the box
// to the field list and out. Installed after the window's key preview, so it sees these keys first
// and the preview never turns them into a Tab.
class TeclasConsulta : public QObject {
public:
    // Filters on the whole application so it sees every widget's keys. It is a child of the
    // dialog, so it is deleted with it, and the destructor removes the filter.
    explicit TeclasConsulta(GLB_CONSULTA* d) : QObject(d), d_(d) { qApp->installEventFilter(this); }
    ~TeclasConsulta() override {
        // qApp may already be gone when the dialog is destroyed at shutdown.
        if (qApp) qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        // Acts only on keys aimed at this dialog's focused widget while the dialog is visible;
        // keys for other windows pass on untouched.
        if (e->type() != QEvent::KeyPress || !d_->isVisible() || alvo != d_->focusWidget()) return false;
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (enter && alvo == d_->txt_Procura) {
            // Enter counts trimmed characters: " ab " gives 2, so the user is told and nothing is
            // searched. The button's path checks only for a blank box.
            if (d_->txt_Procura->text().trimmed().size() < 3) {
                MsgInformacao(QStringLiteral("Informe no mínimo 3 letras para efetuar pesquisa!"));
                DefineFoco(d_->txt_Procura);
            } else {
                d_->pesquisa();
            }
            return true;
        }
        if (enter && alvo == d_->Grid1) {
            // escolhe itself rejects the title row, out-of-range rows and a grid without results.
            d_->escolhe(d_->Grid1->Row());
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            if (alvo == d_->Grid1) DefineFoco(d_->txt_Procura);
            else if (alvo == d_->txt_Procura) DefineFoco(d_->CBO_CAMPOS);
            else if (alvo == d_->CBO_CAMPOS) d_->reject();
            else return false;
            return true;
        }
        return false;
    }

private:
    GLB_CONSULTA* d_;
};

GLB_CONSULTA::GLB_CONSULTA(QWidget* pai) : QDialog(pai) {
    setObjectName(QStringLiteral("GLB_CONSULTA"));
    // Drops the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    new FiltroTrataTecla(this, 0);
    new TeclasConsulta(this);

    auto* rotuloCampos = new QLabel(QStringLiteral("Pesquisar/Ordenar por:"), this);
    rotuloCampos->setObjectName(QStringLiteral("LBL_CAMPOS"));
    CBO_CAMPOS = new QComboBox(this);
    CBO_CAMPOS->setObjectName(QStringLiteral("CBO_CAMPOS"));
    CBO_CAMPOS->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LBL_CAMPO = new QLabel(this);
    LBL_CAMPO->setObjectName(QStringLiteral("LBL_CAMPO"));
    txt_Procura = new QLineEdit(this);
    txt_Procura->setObjectName(QStringLiteral("txt_Procura"));
    txt_Procura->setMinimumWidth(260);
    // The dialog's own eventFilter selects the box's text whenever it gains focus.
    txt_Procura->installEventFilter(this);
    CHE_INICIADO = new QCheckBox(QStringLiteral("Iniciando com"), this);
    CHE_INICIADO->setObjectName(QStringLiteral("CHE_INICIADO"));
    // Checked by default; its state goes to MontaCondicaoPesquisa as the last argument.
    CHE_INICIADO->setChecked(true);
    CMD_PESQ = new QPushButton(QStringLiteral("&Pesquisa"), this);
    CMD_PESQ->setObjectName(QStringLiteral("CMD_PESQ"));
    // Without auto-default, Enter in the box does not press this button; the key filter decides
    // what Enter does.
    CMD_PESQ->setAutoDefault(false);
    // Matches the "TOP 1000 " that InicializaVariaveis_Pesq puts in front of the field list.
    LBL_AVISO_LIMITE = new QLabel(QStringLiteral("A pesquisa retornará apenas os 1000 primeiros registros."), this);
    LBL_AVISO_LIMITE->setObjectName(QStringLiteral("LBL_AVISO_LIMITE"));
    Grid1 = new GradeFlex(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setModoDeSelecao(GradeFlex::SelecaoLivre);
    Grid1->setFocusRect(false);
    LBL_QT_REG = new QLabel(this);
    LBL_QT_REG->setObjectName(QStringLiteral("LBL_QT_REG"));
    LBL_TMP = new QLabel(this);
    LBL_TMP->setObjectName(QStringLiteral("LBL_TMP"));
    LBL_TMP->setToolTip(QStringLiteral("Tempo de processamento"));
    LBL_TMP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* topo = new QGridLayout;
    topo->addWidget(rotuloCampos, 0, 0);
    topo->addWidget(CBO_CAMPOS, 1, 0);
    topo->addWidget(LBL_CAMPO, 0, 1);
    topo->addWidget(txt_Procura, 1, 1);
    topo->addWidget(CHE_INICIADO, 1, 2);
    topo->addWidget(CMD_PESQ, 1, 3);
    topo->setColumnStretch(1, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LBL_QT_REG, 1);
    rodape->addWidget(LBL_TMP);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(LBL_AVISO_LIMITE);
    tudo->addWidget(Grid1, 1);
    tudo->addLayout(rodape);

    // Over the grid, shown for a moment when nothing was found.
    FRAM_AVISO = new QFrame(this);
    // A child of the dialog outside every layout, so pesquisa can place it over the grid with
    // setGeometry.
    FRAM_AVISO->setObjectName(QStringLiteral("FRAM_AVISO"));
    FRAM_AVISO->setFrameShape(QFrame::Box);
    FRAM_AVISO->setAutoFillBackground(true);
    auto* aviso = new QLabel(QStringLiteral("Critério Solicitado não encontrado!"), FRAM_AVISO);
    aviso->setObjectName(QStringLiteral("LBL_AVISO"));
    QFont f = aviso->font();
    f.setBold(true);
    aviso->setFont(f);
    (new QVBoxLayout(FRAM_AVISO))->addWidget(aviso, 0, Qt::AlignCenter);
    FRAM_AVISO->hide();

    connect(CBO_CAMPOS, &QComboBox::currentIndexChanged, this, [this](int i) {
        const auto& campos = G().CamposPesquisa;
        // After CBO_CAMPOS->clear() the index is -1, and an index past the list or an empty entry
        // also clears the label.
        LBL_CAMPO->setText(i >= 0 && i < campos.size() && !campos[i].isEmpty() ? campos[i][0] : QString());
    });
    // "*" typed in the box is the pattern's "%".
    connect(txt_Procura, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The replacement keeps the text length, so the saved cursor position still fits: typing
        // "ab*c" yields "ab%c" with the cursor where it was, not at the end, where setText would
        // leave it.
        if (!t.contains(u'*')) return;
        const int cursor = txt_Procura->cursorPosition();
        txt_Procura->setText(QString(t).replace(u'*', u'%'));
        txt_Procura->setCursorPosition(cursor);
    });
    connect(CMD_PESQ, &QPushButton::clicked, this, &GLB_CONSULTA::pesquisa);
    connect(Grid1, &GradeFlex::DblClick, this, [this] {
        // MouseRow must be a result row, so a double click on the titles chooses nothing.
        if (Grid1->MouseRow() >= 1) escolhe(Grid1->Row());
    });
    // Every click arrives here; ordenaPeloTitulo tells a title click from the others by the
    // selection.
    connect(Grid1, &GradeFlex::Click, this, &GLB_CONSULTA::ordenaPeloTitulo);

    txt_Procura->setFocus();
    resize(900, 520);
    // Cleared up front, so a dialog closed without a choice leaves "".
    G().Retorno1 = QString();
    CentralizaForm(this);
}

GLB_CONSULTA::~GLB_CONSULTA() = default;

void GLB_CONSULTA::InicializaVariaveis_Pesq(const QString& Cab_Frm, const QString& CAB_GRID, const QString& Col_Ret1,
                                            const QString& Col_Ret2, QString& Campos, const QString& Criterio,
                                            qint16 TpCons, const QString& Tabelas) {
    CBO_CAMPOS->clear();
    // The caller's string changes too: "CODIGO, NOME" becomes "TOP 1000 CODIGO, NOME".
    Campos = QStringLiteral("TOP 1000 ") + Campos;
    Cabecalho = CAB_GRID;
    Campos_Grid = Campos;
    Tabela_Grid = Tabelas;
    Campo_Filtro = Criterio;
    Col1 = Col_Ret1;
    Col2 = Col_Ret2;
    Tp_Cons = TpCons;
    setWindowTitle(Cab_Frm);
    for (const QStringList& campo : G().CamposPesquisa) CBO_CAMPOS->addItem(campo.value(0));
    // Setting the index fires currentIndexChanged, which fills LBL_CAMPO for the first field.
    if (CBO_CAMPOS->count() > 0) CBO_CAMPOS->setCurrentIndex(0);
    MontaCabecalhoPesquisa();
    FRAM_AVISO->hide();
    LBL_QT_REG->clear();
    LBL_TMP->clear();
}

void GLB_CONSULTA::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Shows the window system sends, such as a restore from minimized, keep the listed results;
    // only a show the program asks for resets the grid.
    if (e->spontaneous()) return;
    MontaCabecalhoPesquisa();
    LBL_QT_REG->clear();
    LBL_TMP->clear();
    DefineFoco(txt_Procura);
}

bool GLB_CONSULTA::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == txt_Procura && e->type() == QEvent::FocusIn)
        SelecionaTexto(txt_Procura, static_cast<QFocusEvent*>(e)->reason());
    return QDialog::eventFilter(alvo, e);
}

void GLB_CONSULTA::MontaCabecalhoPesquisa() {
    Grid1->setRedraw(false);
    // The title row plus one empty row; with comResultados_ false that empty row cannot be chosen.
    Grid1->setRows(2);
    Grid1->Clear();
    Grid1->setFormatString(::MontaCabecalhoPesquisa(Cabecalho));
    Grid1->setGridColorFixed(QColor(0xC0C0C0));
    Grid1->setRedraw(true);
    comResultados_ = false;
}

void GLB_CONSULTA::habilita(bool sim) {
    // All input goes off while the query runs, including the grid, so nothing can be chosen or
    // sorted mid-search.
    for (QWidget* w : {static_cast<QWidget*>(CBO_CAMPOS), static_cast<QWidget*>(txt_Procura),
                       static_cast<QWidget*>(CHE_INICIADO), static_cast<QWidget*>(CMD_PESQ), static_cast<QWidget*>(Grid1)})
        w->setEnabled(sim);
}

void GLB_CONSULTA::pesquisa() {
    // CedeVez after Ampulheta lets the hourglass paint before the blocking query.
    Ampulheta();
    CedeVez();
    habilita(false);
    // Called on every path: after the blank-box return and after the try block, which the catch
    // also reaches.
    auto fim = [this] {
        habilita(true);
        CursorNormal();
    };
    if (txt_Procura->text().trimmed().isEmpty()) {
        MsgInconsistencia(QStringLiteral("Informe valores para pesquisa!"));
        fim();
        DefineFoco(txt_Procura);
        return;
    }
    try {
        const TextoPesquisa texto = ReescreveDocumento(txt_Procura->text());
        // Only when ReescreveDocumento reports a document does the box take its rewritten text.
        if (texto.documento) txt_Procura->setText(texto.texto);
        const int i = CBO_CAMPOS->currentIndex();
        // A missing field entry becomes an empty list, so the expression and operator below are
        // "".
        const QStringList campo = i >= 0 && i < G().CamposPesquisa.size() ? G().CamposPesquisa[i] : QStringList();
        const QString expressao = campo.value(1), operador = campo.value(2);
        const CondicaoPesquisa condicao =
            MontaCondicaoPesquisa(Campo_Filtro, expressao, operador, texto, CHE_INICIADO->isChecked());
        // The time part (after the first space) of the date DataSQL returns; subtracted from the
        // end time below.
        const QString inicio = DataSQL(std::nullopt, 1).section(u' ', 1);

        db::Recordset& rs = G().RecordsetCompartilhado;
        // Emptied first, so a failing query leaves no earlier rows behind to be read as this
        // search's.
        rs = db::Recordset();
        const bool achou = ExecutaConsulta(rs, Tabela_Grid, Campos_Grid, condicao.criterio, condicao.parametros,
                                           expressao, BancoErp, LeituraSemBloqueio, SemLimiteDeTempo);
        if (achou) {
            passo("preenche", [this] { preenche(TitulosPesquisa(Cabecalho).split(u'\t')); });
            habilita(true);
            DefineFoco(Grid1);
            // The count is padded to six digits: 42 shows as "000042".
            LBL_QT_REG->setText(QStringLiteral("Números de registros encontrados..: ") +
                                QStringLiteral("%1").arg(rs.contagem(), 6, 10, QLatin1Char('0')));
        } else if (!G().UltimaConsultaFalhou) {
            QApplication::beep();
            comResultados_ = false;
            passo("limpa", [this] { LimpaGrid(*Grid1); });
            passo("aviso", [this] {
                // The 340 by 60 frame is centred on the grid: half its width and height are
                // subtracted from the grid's centre.
                FRAM_AVISO->setGeometry(Grid1->geometry().center().x() - 170, Grid1->geometry().center().y() - 30,
                                        340, 60);
                FRAM_AVISO->raise();
                FRAM_AVISO->show();
                // Hides the frame even when the wait throws.
                const auto esconde = qScopeGuard([this] { FRAM_AVISO->hide(); });
                Aguarda(1);
            });
            habilita(true);
            DefineFoco(txt_Procura);
        } else {
            // The error dialog already spoke: an empty grid, so no old rows pass for this search's.
            comResultados_ = false;
            passo("limpa", [this] { LimpaGrid(*Grid1); });
            LBL_QT_REG->clear();
            habilita(true);
            DefineFoco(txt_Procura);
        }
        // The elapsed time is shown on all three paths, the failed one included.
        const QString termino = DataSQL(std::nullopt, 1).section(u' ', 1);
        LBL_TMP->setText(QStringLiteral("Tempo do processo: ") + TempoDecorrido(inicio, termino));
        passo("linhas", [this] { Grid1->setGridLinesFixed(GradeFlex::LinhasRebaixadas); });
        // The current cell moves to the first result only when the fill completed.
        if (comResultados_) {
            passo("celula", [this] {
                Grid1->setRow(1);
                Grid1->setCol(0);
            });
        }
        Grid1->setFocusRect(false);
    } catch (const db::ErroBanco&) {
        // Ends the search without a further message (the server's clock failing, for one).
    }
    fim();
}

void GLB_CONSULTA::passo(const char* nome, const std::function<void()>& corpo) {
    // An invalid argument skips the step and the search goes on; anything else ends the search.
    try {
        // The hook runs before the body, so a failure it throws skips the whole step.
        if (antesDoPasso) antesDoPasso(nome);
        corpo();
    } catch (const db::ErroBanco& e) {
        // Rethrown errors reach pesquisa's catch, which ends the search; fim then re-enables the
        // controls.
        if (e.numero() != db::erro::ArgumentoInvalido) throw;
    }
}

void GLB_CONSULTA::preenche(const QStringList& titulos) {
    const db::Recordset& rs = G().RecordsetCompartilhado;
    const auto& linhas = rs.linhas();
    const int colunas = rs.quantidadeCampos();
    // Stays false if the fill throws midway, so a partly filled grid can be neither chosen from
    // nor sorted.
    comResultados_ = false;
    // One pass with the grid frozen: a thousand rows repaint once. A fill cut short thaws it too.
    Grid1->setRedraw(false);
    const auto descongela = qScopeGuard([this] { Grid1->setRedraw(true); });
    Grid1->setRows(1);
    if (Grid1->Cols() != colunas) Grid1->setCols(colunas);
    Grid1->setRows(int(linhas.size()) + 1);
    // Titles come from the header spec, and a column beyond them shows the recordset's field name.
    for (int c = 0; c < colunas; ++c) Grid1->setTextMatrix(0, c, titulos.value(c, rs.nomeCampo(c)));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < colunas; ++c) Grid1->setTextMatrix(r + 1, c, linhas[r][c].toString());
    comResultados_ = true;
    passo("larguras", [this] { ajustaLarguras(); });
}

void GLB_CONSULTA::ajustaLarguras() {
    // The spec's widths are the least; a longer text widens its column so nothing shows cut.
    const QFontMetrics medida(Grid1->font());
    // Two average character widths of slack beyond the longest text.
    const int folga = 2 * medida.averageCharWidth();
    for (int c = 0; c < Grid1->Cols(); ++c) {
        // A column of width 0 stays hidden.
        if (Grid1->ColWidth(c) == 0) continue;
        int maior = 0;
        for (int r = 0; r < Grid1->Rows(); ++r) maior = std::max(maior, medida.horizontalAdvance(Grid1->TextMatrix(r, c)));
        // The grid measures widths in twips: 100 pixels of text plus 14 of slack is converted from
        // 114 pixels and replaces the width only if larger.
        const int twips = kit::twips(maior + folga);
        if (twips > Grid1->ColWidth(c)) Grid1->setColWidth(c, twips);
    }
}

void GLB_CONSULTA::escolhe(int linha) {
    if (!comResultados_ || linha < 1 || linha >= Grid1->Rows()) return;
    // Col1 holds a column number as text; a text that is not a number reads as 0.
    G().Retorno1 = Grid1->TextMatrix(linha, Col1.toInt()).trimmed();
    accept();
}

namespace {

// "1.234,50" read as 1234.5; false for a cell that is no number with a decimal comma.
bool numeroComVirgula(const QString& texto, double& valor) {
    // "12" has no comma and is not taken as decimal; "1.234,50" loses its dot, the comma becomes a
    // point, and it reads as 1234.5.
    if (!texto.contains(u',')) return false;
    bool ok = false;
    valor = QString(texto).remove(u'.').replace(u',', u'.').trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

void GLB_CONSULTA::ordenaPeloTitulo() {
    // A title click selects its column from the first to the last result row.
    if (!comResultados_ || Grid1->Row() != 1 || Grid1->TopRow() != 1 || Grid1->RowSel() != Grid1->Rows() - 1) return;
    Ampulheta();
    const int c = Grid1->Col();
    double valor = 0;
    // Only the current cell in row 1 decides whether the whole column is treated as decimal.
    const bool decimal = numeroComVirgula(Grid1->TextMatrix(Grid1->Row(), c), valor);
    Grid1->setRedraw(false);
    // "1.234,50" sorts as a number only once written as the workstation reads numbers.
    QLocale local;
    local.setNumberOptions(local.numberOptions() | QLocale::OmitGroupSeparator);
    if (decimal)
        for (int r = 1; r < Grid1->Rows(); ++r)
            if (numeroComVirgula(Grid1->TextMatrix(r, c), valor)) Grid1->setTextMatrix(r, c, local.toString(valor, 'f', 2));
    // Toggles the direction; the first sort after opening, from Nenhuma, is descending.
    direcao_ = direcao_ == Direcao::Decrescente ? Direcao::Crescente : Direcao::Decrescente;
    Grid1->setSort(direcao_ == Direcao::Decrescente ? GradeFlex::GenericaDecrescente : GradeFlex::GenericaCrescente);
    if (decimal) {
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        for (int r = 1; r < Grid1->Rows(); ++r) {
            bool ok = false;
            // Cells are read back in the local format written above and rewritten in Brazilian
            // form with grouping: 1234.5 shows again as "1.234,50".
            const double v = local.toDouble(Grid1->TextMatrix(r, c), &ok);
            if (ok) Grid1->setTextMatrix(r, c, brasil.toString(v, 'f', 2));
        }
    }
    Grid1->setRedraw(true);
    CursorNormal();
}

GLB_CONSULTA* NovaConsultaProdutos(QWidget* pai, qint16 Tp_Cons, qint16 CdFabric, const QString& Fabricantes,
                                   const QString& FiltroExtra) {
    // Fills G().CamposPesquisa, which InicializaVariaveis_Pesq reads into the field list.
    DefineCamposPesquisaProdutos();
    ConfiguracaoPesquisa c = ConfiguracaoProdutos(Tp_Cons, CdFabric, Fabricantes, FiltroExtra);
    auto* d = new GLB_CONSULTA(pai);
    d->InicializaVariaveis_Pesq(c.Cab_Frm, c.CAB_GRID, c.Col_Ret1, c.Col_Ret2, c.Campos, c.Criterio, c.Tp_Cons,
                                c.Tabelas);
    return d;
}

void ConsultaProdutos(qint16 Tp_Cons, qint16 CdFabric, const QString& Fabricantes, const QString& FiltroExtra) {
    // The unique_ptr deletes the dialog once exec returns; the choice survives in G().Retorno1.
    std::unique_ptr<GLB_CONSULTA> d(NovaConsultaProdutos(QApplication::activeWindow(), Tp_Cons, CdFabric, Fabricantes, FiltroExtra));
    d->exec();
}
