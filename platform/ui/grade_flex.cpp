/*
 * Implements GradeFlex, a grid on QTableView whose properties address grid rows that include the
 * title row 0, kept in ModeloGrade, where view row v is grid row v + 1. Setters check their
 * arguments, throwing db::ErroBanco with a number, change the model, then call aplicaSelecao to
 * push Row/Col/RowSel/ColSel into the view's selection model. The view's own moves come back
 * through currentChanged and selectionChanged, which the sincronizando_ flag keeps from echoing.
 * Redraw off freezes the model so that changes of shape collapse into one reset that ends on thaw
 * and runs aposMudancaEstrutura. CabecalhoGrade draws the titles, DelegadoGrade lays pictures over
 * cells, and appends at the end skip the table's full relayout.
 */
#include "platform/ui/grade_flex.h"
#include "platform/db/erro_banco.h"
#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>

// Q_INIT_RESOURCE must be used outside any namespace; the pictures live in a static library.
static void iniciaRecursosGrade() { Q_INIT_RESOURCE(recursos); }

namespace {

const QString OrigemGrade = QStringLiteral("Vortelo");

// Every failed argument check ends here, with the number and text its caller passes, as a
// db::ErroBanco whose source is OrigemGrade.
[[noreturn]] void falha(std::int32_t numero, const char* descricao) {
    throw db::ErroBanco(numero, OrigemGrade, QString::fromLatin1(descricao));
}

// Roles the model answers beyond Qt's own, so that DelegadoGrade can fetch a cell's picture and
// that picture's alignment through the index.
constexpr int PapelFigura = Qt::UserRole + 1;
constexpr int PapelAlinhamentoFigura = Qt::UserRole + 2;

// A number written the workstation's way or the C way; `valor` is 0 for any other text.
bool leNumero(const QString& texto, double& valor, const QLocale& local = QLocale()) {
    // valor is reset first so that unreadable text leaves 0, which the numeric sort then uses as
    // the text's value.
    valor = 0.0;
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    double v = local.toDouble(t, &ok);
    // Text the workstation's locale rejects is tried again in the C locale, so a number written
    // with a point still reads.
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (ok) valor = v;
    return ok;
}

bool ehNumero(const QString& texto) {
    double v;
    return leNumero(texto, v);
}

// Maps the grid's alignment codes to Qt flags; Geral, and any code outside the nine named ones,
// aligns right when the text reads as a number and left otherwise, always vertically centred.
Qt::Alignment alinhamentoQt(int a, const QString& texto) {
    switch (a) {
    case GradeFlex::EsquerdaTopo: return Qt::AlignLeft | Qt::AlignTop;
    case GradeFlex::EsquerdaCentro: return Qt::AlignLeft | Qt::AlignVCenter;
    case GradeFlex::EsquerdaBase: return Qt::AlignLeft | Qt::AlignBottom;
    case GradeFlex::CentroTopo: return Qt::AlignHCenter | Qt::AlignTop;
    case GradeFlex::CentroCentro: return Qt::AlignCenter;
    case GradeFlex::CentroBase: return Qt::AlignHCenter | Qt::AlignBottom;
    case GradeFlex::DireitaTopo: return Qt::AlignRight | Qt::AlignTop;
    case GradeFlex::DireitaCentro: return Qt::AlignRight | Qt::AlignVCenter;
    case GradeFlex::DireitaBase: return Qt::AlignRight | Qt::AlignBottom;
    default: return (ehNumero(texto) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

void verificaAlinhamento(int a) {
    // Only codes from EsquerdaTopo to Geral pass; any other throws 380.
    if (a < GradeFlex::EsquerdaTopo || a > GradeFlex::Geral) falha(380, "Invalid property value");
}

// Draws the cell's picture where its picture alignment says, instead of beside the text.
class DelegadoGrade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        QStyleOptionViewItem o(opcao);
        // With FocusRect off the focus state is stripped, so the style draws no focus frame around
        // the current cell.
        if (const auto* g = qobject_cast<const GradeFlex*>(parent()); g && !g->FocusRect()) o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(p, o, indice);
        // The base delegate has already drawn text and colours; the picture goes on top, placed by
        // its own alignment rather than in the decoration slot.
        const QPixmap figura = indice.data(PapelFigura).value<QPixmap>();
        if (figura.isNull()) return;
        const QSize tamanho = figura.deviceIndependentSize().toSize();
        // One pixel of margin, and the clip keeps a picture larger than its cell from spilling
        // onto the neighbours.
        const QRect area = opcao.rect.adjusted(1, 1, -1, -1);
        // An empty text is passed, so a Geral picture alignment always resolves to left and
        // vertically centred.
        const QRect alvo = QStyle::alignedRect(opcao.direction,
                                               alinhamentoQt(indice.data(PapelAlinhamentoFigura).toInt(), QString()),
                                               tamanho, area);
        p->save();
        p->setClipRect(area);
        p->drawPixmap(alvo, figura);
        p->restore();
    }
};

// While the model changes shape the view moves its current cell along; the grid's Row and Col
// stay as numbers, so those moves are not the operator's.
class Sincronizando {
public:
    // The earlier value is saved so that nested scopes restore it instead of clearing the flag
    // when the inner one ends.
    explicit Sincronizando(bool& marca) : marca_(marca), antes_(marca) { marca_ = true; }
    ~Sincronizando() { marca_ = antes_; }

private:
    bool& marca_;
    bool antes_;
};

}  // namespace

// The cells of every row, the title row (0) included; view row v is grid row v + 1.
// While frozen nothing is announced: the first change of shape opens a model reset that closes
// when the grid thaws, and changes of content alone are announced then as one dataChanged.
class ModeloGrade : public QAbstractTableModel {
public:
    // Invalid colours mean the view's defaults; alinhamento -1 defers to the column's alignment.
    struct Celula {
        QString texto;
        QColor fundo, frente;
        qint16 figura = 0;             // 1-based index into figuras; 0 none
        qint8 alinhamento = -1;        // -1: the column's
        qint8 alinhamentoFigura = GradeFlex::EsquerdaCentro;
    };
    struct Linha {
        QVector<Celula> celulas;
        // The value of RowData; it never reaches the view.
        qint32 dado = 0;
    };
    struct Coluna {
        int larguraTwips = -1;
        int alinhamento = GradeFlex::Geral;
    };

    // Row 0 is the title row; each Linha holds exactly colunas.size() cells, which linhaVazia and
    // defineColunas keep true.
    QVector<Linha> linhas;
    QVector<Coluna> colunas;
    // Pictures are shared by position: cells store 1-based indices into this list, and limpa
    // empties it together with the cells.
    QVector<QPixmap> figuras;

    // Starts as a 2 x 2 grid: one title row, one data row and two columns.
    explicit ModeloGrade(QObject* pai) : QAbstractTableModel(pai) {
        colunas.resize(2);
        linhas.resize(2);
        for (auto& l : linhas) l.celulas.resize(2);
    }

    // The title row is no model row, so the view sees one row fewer than the grid has.
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(linhas.size()) - 1; }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(colunas.size()); }

    const Celula* celula(int r, int c) const {
        if (r < 0 || r >= linhas.size() || c < 0 || c >= colunas.size()) return nullptr;
        return &linhas[r].celulas[c];
    }
    int alinhamento(int r, int c) const {
        const Celula* k = celula(r, c);
        // Example: a cell with alinhamento -1 in a column set to DireitaCentro gives
        // DireitaCentro; for a column out of range colunas.value yields a default Coluna, so
        // Geral.
        return k && k->alinhamento >= 0 ? k->alinhamento : colunas.value(c).alinhamento;
    }

    QVariant data(const QModelIndex& i, int papel) const override {
        // Model row 0 is grid row 1; the title row reaches the view only through headerData.
        const Celula* k = i.isValid() ? celula(i.row() + 1, i.column()) : nullptr;
        if (!k) return {};
        switch (papel) {
        case Qt::DisplayRole: return k->texto;
        case Qt::BackgroundRole: return k->fundo.isValid() ? QVariant(QBrush(k->fundo)) : QVariant();
        case Qt::ForegroundRole: return k->frente.isValid() ? QVariant(QBrush(k->frente)) : QVariant();
        // The text goes along so that Geral can choose its side by whether the text reads as a
        // number.
        case Qt::TextAlignmentRole: return int(alinhamentoQt(alinhamento(i.row() + 1, i.column()), k->texto));
        case PapelFigura: return k->figura ? QVariant(figuras[k->figura - 1]) : QVariant();
        case PapelAlinhamentoFigura: return int(k->alinhamentoFigura);
        default: return {};
        }
    }

    // Only horizontal sections are answered; the vertical header is hidden.
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override {
        if (o != Qt::Horizontal) return {};
        const Celula* k = celula(0, secao);
        if (!k) return {};
        switch (papel) {
        case Qt::DisplayRole: return k->texto;
        case Qt::TextAlignmentRole: return int(alinhamentoQt(alinhamento(0, secao), k->texto));
        case Qt::BackgroundRole: return k->fundo.isValid() ? QVariant(QBrush(k->fundo)) : QVariant();
        case Qt::ForegroundRole: return k->frente.isValid() ? QVariant(QBrush(k->frente)) : QVariant();
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override {
        // No ItemIsEditable: cells change only through the grid's properties.
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // --- freezing ---
    bool congelado() const { return congelado_; }
    bool resetAberto() const { return resetAberto_; }
    void congela() { congelado_ = true; }
    // A reset opened while frozen is closed here and covers every change made meanwhile; otherwise
    // pending changes of content go out as one broad signal.
    void descongela() {
        congelado_ = false;
        if (resetAberto_) {
            resetAberto_ = false;
            // sujo_ is dropped because the reset already tells the view everything.
            sujo_ = false;
            endResetModel();
        } else if (sujo_) {
            sujo_ = false;
            avisaTudo();
        }
    }

    // --- changes ---
    Linha linhaVazia() const {
        Linha l;
        l.celulas.resize(colunas.size());
        return l;
    }

    // While frozen nothing is emitted, only noted; row 0 maps to the header section, other rows to
    // model row r - 1.
    void mudouCelula(int r, int c) {
        if (congelado_) {
            sujo_ = true;
        } else if (r == 0) {
            emit headerDataChanged(Qt::Horizontal, c, c);
        } else {
            const QModelIndex i = index(r - 1, c);
            emit dataChanged(i, i);
        }
    }

    void insereLinha(int r, Linha l) {
        // The title row has no model row, and a frozen grid must not announce rows, so both cases
        // go through a reset.
        if (congelado_ || r == 0) {
            abreReset();
            linhas.insert(r, std::move(l));
            fechaReset();
        } else {
            beginInsertRows({}, r - 1, r - 1);
            linhas.insert(r, std::move(l));
            endInsertRows();
        }
    }

    void removeLinha(int r) {
        if (congelado_ || r == 0) {
            abreReset();
            linhas.remove(r);
            fechaReset();
        } else {
            beginRemoveRows({}, r - 1, r - 1);
            linhas.remove(r);
            endRemoveRows();
        }
    }

    // Counts include the title row: going from 5 to 8 grid rows inserts model rows 4 to 6 (antes -
    // 1 to n - 2).
    void defineLinhas(int n) {
        const int antes = int(linhas.size());
        if (n == antes) return;
        const bool silencioso = congelado_;
        if (silencioso) abreReset();
        if (n > antes) {
            if (!silencioso) beginInsertRows({}, antes - 1, n - 2);
            // Rows = Rows + 1 a row at a time: room for twice as many, not for one more each time.
            if (n > linhas.capacity()) linhas.reserve(std::max<qsizetype>(n, 2 * linhas.capacity()));
            const Linha vazia = linhaVazia();
            for (int i = antes; i < n; ++i) linhas.append(vazia);
            if (!silencioso) endInsertRows();
        } else {
            // Shrinking from 8 to 5 grid rows removes model rows 4 to 6 (n - 1 to antes - 2).
            if (!silencioso) beginRemoveRows({}, n - 1, antes - 2);
            linhas.resize(n);
            if (!silencioso) endRemoveRows();
        }
        if (silencioso) fechaReset();
    }

    // Every row's cells are resized together with colunas, so each Linha stays exactly as wide as
    // the column list.
    void defineColunas(int n) {
        const int antes = int(colunas.size());
        if (n == antes) return;
        const bool silencioso = congelado_;
        if (silencioso) abreReset();
        if (n > antes) {
            if (!silencioso) beginInsertColumns({}, antes, n - 1);
        } else {
            if (!silencioso) beginRemoveColumns({}, n, antes - 1);
        }
        colunas.resize(n);
        for (auto& l : linhas) l.celulas.resize(n);
        if (!silencioso) (n > antes) ? endInsertColumns() : endRemoveColumns();
        if (silencioso) fechaReset();
        // All titles are repainted, the new columns' included; a frozen grid leaves this to its
        // reset.
        if (!silencioso) emit headerDataChanged(Qt::Horizontal, 0, n - 1);
    }

    // Keeps the shape, RowData values, column widths and column alignments; empties texts,
    // colours, cell alignments and pictures.
    void limpa() {
        for (auto& l : linhas)
            for (auto& k : l.celulas) k = Celula();
        figuras.clear();
        if (congelado_)
            sujo_ = true;
        else
            avisaTudo();
    }

    // Pictures are matched by cacheKey, so one QPixmap given to many cells is stored once: three
    // setCellPicture calls with the same pixmap leave figuras at size 1 and index 1 in each cell.
    qint16 indiceFigura(const QPixmap& figura) {
        if (figura.isNull()) return 0;
        for (int i = 0; i < figuras.size(); ++i)
            if (figuras[i].cacheKey() == figura.cacheKey()) return qint16(i + 1);
        figuras.append(figura);
        return qint16(figuras.size());
    }

    // Sorts grid rows primeira..ultima using columns c1..c2 in turn as keys; even sort codes sort
    // descending.
    void ordena(int primeira, int ultima, int c1, int c2, int tipo) {
        const bool decrescente = tipo % 2 == 0;
        // Numeric sorts compare every cell as a number, text counting as 0; generic sorts put
        // numbers first, by value, then texts by the collator.
        const bool numerica = tipo == GradeFlex::NumericaCrescente || tipo == GradeFlex::NumericaDecrescente;
        const bool generica = tipo == GradeFlex::GenericaCrescente || tipo == GradeFlex::GenericaDecrescente;
        // Texts in the workstation's order, capitals and small letters alike.
        QCollator colacao{QLocale()};
        colacao.setCaseSensitivity(Qt::CaseInsensitive);
        // Each cell's number is read once, not at every comparison: reading it dominates the sort.
        struct Numero {
            bool eh;
            double valor;
        };
        const int n = ultima - primeira + 1, largura = c2 - c1 + 1;
        std::vector<Numero> numeros;
        if (numerica || generica) {
            const QLocale local;
            // A table of n rows by largura columns, row by row: cell (i, c) sits at i * largura +
            // (c - c1).
            numeros.resize(size_t(n) * size_t(largura));
            for (int i = 0; i < n; ++i)
                for (int c = c1; c <= c2; ++c) {
                    Numero& k = numeros[size_t(i) * size_t(largura) + size_t(c - c1)];
                    k.eh = leNumero(linhas[primeira + i].celulas[c].texto, k.valor, local);
                }
        }
        auto compara = [&](int x, int y, int c) -> int {
            const QString& a = linhas[primeira + x].celulas[c].texto;
            const QString& b = linhas[primeira + y].celulas[c].texto;
            if (numerica || generica) {
                const Numero& na = numeros[size_t(x) * size_t(largura) + size_t(c - c1)];
                const Numero& nb = numeros[size_t(y) * size_t(largura) + size_t(c - c1)];
                // Numbers as numbers, ahead of the texts (a text reads as 0 in a numeric sort).
                if (numerica || (na.eh && nb.eh)) return na.valor < nb.valor ? -1 : (na.valor > nb.valor ? 1 : 0);
                if (na.eh != nb.eh) return na.eh ? -1 : 1;
                return colacao.compare(a, b);
            }
            // Texto sorts compare code units with case; every other code left over uses the
            // collator without case.
            if (tipo == GradeFlex::TextoCrescente || tipo == GradeFlex::TextoDecrescente)
                return a.compare(b, Qt::CaseSensitive);
            return colacao.compare(a, b);
        };
        std::vector<int> ordem(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) ordem[size_t(i)] = i;
        // stable_sort keeps rows with equal keys in their former order, descending sorts included,
        // since a tie returns false in both directions.
        std::stable_sort(ordem.begin(), ordem.end(), [&](int x, int y) {
            for (int c = c1; c <= c2; ++c) {
                const int r = compara(x, y, c);
                if (r != 0) return decrescente ? r > 0 : r < 0;
            }
            return false;
        });
        // The rows are moved into place inside a reset, so the view reloads everything; Row and
        // Col keep their numbers rather than following their rows.
        abreReset();
        QVector<Linha> ordenadas;
        ordenadas.reserve(n);
        for (int i : ordem) ordenadas.append(std::move(linhas[primeira + i]));
        std::move(ordenadas.begin(), ordenadas.end(), linhas.begin() + primeira);
        fechaReset();
    }

private:
    // While frozen only the first call opens a reset, which descongela closes; unfrozen, each
    // change gets its own begin/end pair.
    void abreReset() {
        if (congelado_) {
            if (!resetAberto_) {
                resetAberto_ = true;
                beginResetModel();
            }
        } else {
            beginResetModel();
        }
    }
    // While frozen the reset stays open until descongela.
    void fechaReset() {
        if (!congelado_) endResetModel();
    }
    // With no data rows only the titles are signalled.
    void avisaTudo() {
        if (!colunas.isEmpty()) {
            emit headerDataChanged(Qt::Horizontal, 0, int(colunas.size()) - 1);
            if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        }
    }

    bool congelado_ = false;
    bool resetAberto_ = false;
    // Set when content changed while frozen without a reset being opened.
    bool sujo_ = false;
};

// The title row. Its own lines are drawn only once the grid was given some; until then the style
// draws every section, so grids that never ask look as they always did.
class CabecalhoGrade : public QHeaderView {
public:
    explicit CabecalhoGrade(QWidget* pai) : QHeaderView(Qt::Horizontal, pai) {}

    // Switches to the grid's own drawing; setGridColorFixed and setGridLinesFixed set it, and
    // nothing clears it.
    bool proprias = false;
    QColor cor;
    int linhas = GradeFlex::LinhasRebaixadas;

protected:
    void paintSection(QPainter* p, const QRect& r, int secao) const override {
        if (!proprias) {
            QHeaderView::paintSection(p, r, secao);
            return;
        }
        if (!r.isValid()) return;
        QStyleOptionHeaderV2 opcao;
        initStyleOption(&opcao);
        initStyleOptionForIndex(&opcao, secao);
        opcao.rect = r;
        p->save();
        p->setClipRect(r);
        // A flat face: the style's own section would bring its lines along.
        p->fillRect(r, opcao.palette.button());
        // The style draws only the label, in the label's rectangle, so no frame of its own joins
        // the lines drawn below.
        QStyleOptionHeaderV2 rotulo = opcao;
        rotulo.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, this);
        if (rotulo.rect.isValid()) style()->drawControl(QStyle::CE_HeaderLabel, &rotulo, p, this);
        // An unset colour falls back to the palette's shadow colour.
        const QColor escura = cor.isValid() ? cor : palette().color(QPalette::Shadow);
        const QColor clara = palette().color(QPalette::Light);
        auto topoEsquerda = [&](const QColor& c) {
            p->setPen(c);
            p->drawLine(r.topLeft(), r.topRight());
            p->drawLine(r.topLeft(), r.bottomLeft());
        };
        auto baseDireita = [&](const QColor& c) {
            p->setPen(c);
            p->drawLine(r.bottomLeft(), r.bottomRight());
            p->drawLine(r.topRight(), r.bottomRight());
        };
        // Planas draws only bottom and right in the dark colour; Rebaixadas draws dark top-left
        // and light bottom-right; Elevadas the reverse; LinhasNenhuma and any other value draw no
        // lines.
        switch (linhas) {
        case GradeFlex::LinhasPlanas: baseDireita(escura); break;
        case GradeFlex::LinhasRebaixadas:
            topoEsquerda(escura);
            baseDireita(clara);
            break;
        case GradeFlex::LinhasElevadas:
            topoEsquerda(clara);
            baseDireita(escura);
            break;
        default: break;
        }
        p->restore();
    }
};

// Returns the built-in row marker pictures; an Id outside FiguraCaixaVazia..FiguraCruz gives a
// null pixmap. Copies of the same stored pixmaps keep one cacheKey, which IdFigura compares.
QPixmap FiguraLinha(int Id) {
    // Kept until the process ends (never destroyed after the application object).
    static const QVector<QPixmap>* figuras = [] {
        iniciaRecursosGrade();
        return new QVector<QPixmap>{QPixmap(QStringLiteral(":/imagens/linha_vazia.png")),
                                    QPixmap(QStringLiteral(":/imagens/linha_marcada.png")),
                                    QPixmap(QStringLiteral(":/imagens/linha_cruz.png"))};
    }();
    if (Id < FiguraCaixaVazia || Id > FiguraCruz) return {};
    return (*figuras)[Id - FiguraCaixaVazia];
}


GradeFlex::GradeFlex(QWidget* parent)
    : QTableView(parent), modelo_(new ModeloGrade(this)), cabecalho_(new CabecalhoGrade(this)) {
    // Set up as the table sets up its own header.
    cabecalho_->setSectionsClickable(true);
    setHorizontalHeader(cabecalho_);
    setModel(modelo_);
    setItemDelegate(new DelegadoGrade(this));
    // A read-only view with a contiguous block selection; setModoDeSelecao later switches between
    // items, rows and columns.
    setEditTriggers(NoEditTriggers);
    QTableView::setSelectionMode(ContiguousSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has one fixed height taken from the font; abaixoDaVista and linhasContadas compute
    // positions from that height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // The grid filters mouse events on the titles itself (eventFilter) instead of letting the
    // header select.
    horizontalHeader()->viewport()->installEventFilter(this);
    // Any reset reapplies widths and selection; new columns get their widths as they arrive.
    connect(modelo_, &QAbstractItemModel::modelReset, this, &GradeFlex::aposMudancaEstrutura);
    connect(modelo_, &QAbstractItemModel::columnsInserted, this, &GradeFlex::aplicaLarguras);
    // The table's own answer to a new row count is a relayout that repaints every visible cell.
    disconnect(verticalHeader(), &QHeaderView::sectionCountChanged, this, nullptr);
    // Routed to linhasContadas instead, which still hands everything but an append to the table's
    // own handler.
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &GradeFlex::linhasContadas);
    // Applies widths and selection to the starting 2 x 2 model.
    aposMudancaEstrutura();
}

GradeFlex::~GradeFlex() = default;

// Grid indices, title row 0 included; anything out of range throws 381.
void GradeFlex::verificaCelula(int r, int c) const {
    if (r < 0 || r >= Rows() || c < 0 || c >= Cols()) falha(381, "Subscript out of range");
}

int GradeFlex::Rows() const { return int(modelo_->linhas.size()); }
int GradeFlex::Cols() const { return int(modelo_->colunas.size()); }

// Example: with 5 rows, setRows(8) marks the change as an append at the end, so linhasContadas can
// skip the relayout; the flag is cleared right after.
void GradeFlex::setRows(int n) {
    if (n < FixedRows()) falha(380, "Invalid property value");
    {
        Sincronizando s(sincronizando_);
        acrescentandoNoFim_ = n > Rows();
        modelo_->defineLinhas(n);
        acrescentandoNoFim_ = false;
    }
    // Row, Col, RowSel and ColSel are clamped to the new size and the selection reapplied;
    // RowColChange fires only if Row or Col moved.
    ajustaCorrente();
}

void GradeFlex::setCols(int n) {
    if (n < 1) falha(380, "Invalid property value");
    const int antes = Cols();
    {
        Sincronizando s(sincronizando_);
        modelo_->defineColunas(n);
    }
    // After a shrink the widths are reapplied to the columns left; growth gets its widths through
    // the columnsInserted connection.
    if (n < antes) aplicaLarguras();
    ajustaCorrente();
}

QString GradeFlex::TextMatrix(int r, int c) const {
    verificaCelula(r, c);
    return modelo_->linhas[r].celulas[c].texto;
}

// Writes straight into the model; mudouCelula signals the view, or only marks the grid dirty while
// frozen.
void GradeFlex::setTextMatrix(int r, int c, const QString& texto) {
    verificaCelula(r, c);
    modelo_->linhas[r].celulas[c].texto = texto;
    modelo_->mudouCelula(r, c);
}

int GradeFlex::ColWidth(int c) const {
    verificaCelula(0, c);
    const int w = modelo_->colunas[c].larguraTwips;
    // -1 stands for the header's default width, reported in twips.
    return w >= 0 ? w : kit::twips(horizontalHeader()->defaultSectionSize());
}

// 0 hides the column and -1 restores the default width; anything below -1 throws 380.
void GradeFlex::setColWidth(int c, int twips) {
    verificaCelula(0, c);
    if (twips < -1) falha(380, "Invalid property value");
    modelo_->colunas[c].larguraTwips = twips;
    aplicaLargura(c);
}

int GradeFlex::ColAlignment(int c) const {
    verificaCelula(0, c);
    return modelo_->colunas[c].alinhamento;
}

void GradeFlex::setColAlignment(int c, int alinhamento) {
    verificaCelula(0, c);
    verificaAlinhamento(alinhamento);
    modelo_->colunas[c].alinhamento = alinhamento;
    if (!modelo_->congelado()) viewport()->update();
}

// Each '|' entry is one column: a leading '<', '^' or '>' sets its alignment and is removed, and
// the rest becomes the title and sets the width. Example: "<Name|>Qty" gives two columns, "Name"
// left-centred and "Qty" right-centred.
void GradeFlex::setFormatString(const QString& formato) {
    const QStringList entradas = formato.split(QLatin1Char('|'));
    setCols(int(entradas.size()));
    const QFontMetrics medida(font());
    for (int c = 0; c < entradas.size(); ++c) {
        QString texto = entradas[c];
        int alinhamento = Geral;
        if (!texto.isEmpty()) {
            switch (texto.front().unicode()) {
            case '<': alinhamento = EsquerdaCentro; break;
            case '^': alinhamento = CentroCentro; break;
            case '>': alinhamento = DireitaCentro; break;
            default: break;
            }
            if (alinhamento != Geral) texto.remove(0, 1);
        }
        modelo_->colunas[c].alinhamento = alinhamento;
        setTextMatrix(0, c, texto);
        // The entry's blanks count: that is how the layouts set their widths.
        const int pixels = medida.horizontalAdvance(texto) + 2 * medida.averageCharWidth();
        setColWidth(c, kit::twips(pixels));
    }
    formato_ = formato;
}

// Moving Row keeps Col and collapses the selection onto the single cell.
void GradeFlex::setRow(int r) {
    if (r < 0 || r >= Rows()) falha(30009, "Invalid Row value");
    mudaCorrente(r, col_, r, col_);
}

void GradeFlex::setCol(int c) {
    if (c < 0 || c >= Cols()) falha(30010, "Invalid Col value");
    mudaCorrente(row_, c, row_, c);
}

// Only the far corner of the selection moves; Row stays and no RowColChange is emitted.
void GradeFlex::setRowSel(int r) {
    if (r < 0 || r >= Rows()) falha(30009, "Invalid Row value");
    rowSel_ = r;
    aplicaSelecao();
}

void GradeFlex::setColSel(int c) {
    if (c < 0 || c >= Cols()) falha(30010, "Invalid Col value");
    colSel_ = c;
    aplicaSelecao();
}

// The grid row of the first visible row (view row v is grid row v + 1); an empty view reports 1.
int GradeFlex::TopRow() const {
    const int v = rowAt(0);
    return v < 0 ? 1 : v + 1;
}

void GradeFlex::setTopRow(int r) {
    if (r < 1 || r >= Rows()) falha(30009, "Invalid Row value");
    // Skipped while a frozen reset is open, when the view's rows do not yet match the model.
    if (!modelo_->resetAberto()) scrollTo(modelo_->index(r - 1, 0), PositionAtTop);
}

QColor GradeFlex::CellBackColor(int r, int c) const {
    verificaCelula(r, c);
    return modelo_->linhas[r].celulas[c].fundo;
}

void GradeFlex::setCellBackColor(int r, int c, const QColor& cor) {
    verificaCelula(r, c);
    modelo_->linhas[r].celulas[c].fundo = cor;
    modelo_->mudouCelula(r, c);
}

QColor GradeFlex::CellForeColor(int r, int c) const {
    verificaCelula(r, c);
    return modelo_->linhas[r].celulas[c].frente;
}

void GradeFlex::setCellForeColor(int r, int c, const QColor& cor) {
    verificaCelula(r, c);
    modelo_->linhas[r].celulas[c].frente = cor;
    modelo_->mudouCelula(r, c);
}

int GradeFlex::CellAlignment(int r, int c) const {
    verificaCelula(r, c);
    return modelo_->alinhamento(r, c);
}

void GradeFlex::setCellAlignment(int r, int c, int a) {
    verificaCelula(r, c);
    verificaAlinhamento(a);
    modelo_->linhas[r].celulas[c].alinhamento = qint8(a);
    modelo_->mudouCelula(r, c);
}

QPixmap GradeFlex::CellPicture(int r, int c) const {
    verificaCelula(r, c);
    const int f = modelo_->linhas[r].celulas[c].figura;
    return f ? modelo_->figuras[f - 1] : QPixmap();
}

void GradeFlex::setCellPicture(int r, int c, const QPixmap& figura) {
    verificaCelula(r, c);
    // A null pixmap stores 0, which removes the cell's picture.
    modelo_->linhas[r].celulas[c].figura = modelo_->indiceFigura(figura);
    modelo_->mudouCelula(r, c);
}

int GradeFlex::CellPictureAlignment(int r, int c) const {
    verificaCelula(r, c);
    return modelo_->linhas[r].celulas[c].alinhamentoFigura;
}

void GradeFlex::setCellPictureAlignment(int r, int c, int a) {
    verificaCelula(r, c);
    verificaAlinhamento(a);
    modelo_->linhas[r].celulas[c].alinhamentoFigura = qint8(a);
    modelo_->mudouCelula(r, c);
}

// 0 for no picture, the FiguraLinha Id when the picture is one of those, and -1 for any other
// picture.
int GradeFlex::IdFigura(int r, int c) const {
    const QPixmap f = CellPicture(r, c);
    if (f.isNull()) return 0;
    for (int id = FiguraCaixaVazia; id <= FiguraCruz; ++id)
        if (FiguraLinha(id).cacheKey() == f.cacheKey()) return id;
    return -1;
}

qint32 GradeFlex::RowData(int r) const {
    verificaCelula(r, 0);
    return modelo_->linhas[r].dado;
}

void GradeFlex::setFocusRect(bool ligado) {
    if (ligado == focusRect_) return;
    focusRect_ = ligado;
    viewport()->update();
}

void GradeFlex::setRowData(int r, qint32 valor) {
    verificaCelula(r, 0);
    modelo_->linhas[r].dado = valor;
}

// Off stops painting and freezes the model; on closes any pending reset, which reapplies widths
// and selection through aposMudancaEstrutura, or else reapplies the selection, then repaints cells
// and titles.
void GradeFlex::setRedraw(bool ligado) {
    if (ligado == redraw_) return;
    redraw_ = ligado;
    if (!ligado) {
        setUpdatesEnabled(false);
        modelo_->congela();
    } else {
        const bool reset = modelo_->resetAberto();
        modelo_->descongela();  // a reset brings aposMudancaEstrutura
        if (!reset) aplicaSelecao();
        setUpdatesEnabled(true);
        viewport()->update();
        horizontalHeader()->viewport()->update();
    }
}

// Does nothing while Redraw is off.
void GradeFlex::Refresh() {
    if (!redraw_) return;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Tab-separated text fills the new row's cells from the left, dropping parts beyond Cols. indice
// -1 appends; indice 0 inserts a new title row, which goes through a reset, and widths are then
// reapplied.
void GradeFlex::AddItem(const QString& texto, int indice) {
    if (indice == -1) indice = Rows();
    if (indice < 0 || indice > Rows()) falha(381, "Subscript out of range");
    ModeloGrade::Linha l = modelo_->linhaVazia();
    const QStringList partes = texto.split(QLatin1Char('\t'));
    for (int c = 0; c < partes.size() && c < l.celulas.size(); ++c) l.celulas[c].texto = partes[c];
    {
        Sincronizando s(sincronizando_);
        // Only an append at the very end lets linhasContadas skip the table's relayout.
        acrescentandoNoFim_ = indice == Rows();
        modelo_->insereLinha(indice, std::move(l));
        acrescentandoNoFim_ = false;
    }
    if (indice == 0) aplicaLarguras();
    // Row keeps its number; the view's current cell would have moved down with its row.
    if (indice <= row_) aplicaSelecao();
}

// Only rows from FixedRows up can be removed, and at least one row past them must remain (30015).
void GradeFlex::RemoveItem(int indice) {
    if (indice < FixedRows() || indice >= Rows()) falha(381, "Subscript out of range");
    if (Rows() - FixedRows() == 1) falha(30015, "Cannot remove last non-fixed row");
    {
        Sincronizando s(sincronizando_);
        modelo_->removeLinha(indice);
    }
    ajustaCorrente();
}

void GradeFlex::Clear() { modelo_->limpa(); }

void GradeFlex::setSort(int ordenacao) {
    if (ordenacao < OrdemNenhuma || ordenacao > TextoDecrescente) falha(380, "Invalid property value");
    if (ordenacao == OrdemNenhuma || Rows() < 3) return;
    int primeira = std::min(row_, rowSel_), ultima = std::max(row_, rowSel_);
    if (primeira == ultima || primeira < 1) {
        primeira = 1;
        ultima = Rows() - 1;
    }
    // Keeps the view's moves of its current cell during the reset from changing Row and Col.
    Sincronizando s(sincronizando_);
    modelo_->ordena(primeira, ultima, std::min(col_, colSel_), std::max(col_, colSel_), ordenacao);
}

QColor GradeFlex::GridColorFixed() const { return cabecalho_->cor; }

// Setting a colour switches the titles to the grid's own line drawing.
void GradeFlex::setGridColorFixed(const QColor& cor) {
    cabecalho_->cor = cor;
    cabecalho_->proprias = true;
    if (redraw_) cabecalho_->viewport()->update();
}

int GradeFlex::GridLinesFixed() const { return cabecalho_->linhas; }

void GradeFlex::setGridLinesFixed(int linhas) {
    if (linhas < LinhasNenhuma || linhas > LinhasElevadas) falha(380, "Invalid property value");
    cabecalho_->linhas = linhas;
    cabecalho_->proprias = true;
    if (redraw_) cabecalho_->viewport()->update();
}

// By-row or by-column modes widen both the view's selection behaviour and the flags aplicaSelecao
// uses.
void GradeFlex::setModoDeSelecao(int modo) {
    if (modo < SelecaoLivre || modo > SelecaoPorColuna) falha(380, "Invalid property value");
    modoSelecao_ = modo;
    setSelectionBehavior(modo == SelecaoPorLinha ? SelectRows : modo == SelecaoPorColuna ? SelectColumns : SelectItems);
    aplicaSelecao();
}

// --- keeping the view in step ---

void GradeFlex::aplicaLargura(int c) {
    if (modelo_->resetAberto()) return;  // the reset applies every width
    const int w = modelo_->colunas[c].larguraTwips;
    if (w == 0) {
        setColumnHidden(c, true);
        return;
    }
    setColumnHidden(c, false);
    // Twips become at least 1 pixel, so a tiny positive width stays visible rather than hidden
    // like 0.
    setColumnWidth(c, w < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, kit::pixels(w)));
}

// Rows added at the end move nothing that shows: only their own cells need painting, if they are in
// view, and the scroll range can wait for the next pass of the message loop. Any other change of the
// count goes through the table's relayout.
void GradeFlex::linhasContadas(int antes, int depois) {
    // Anything but growth from an append goes through QTableView's relayout.
    if (!acrescentandoNoFim_ || depois <= antes) {
        QTableView::rowCountChanged(antes, depois);
        return;
    }
    const QHeaderView* v = verticalHeader();
    // New sections come at the default height; the header keeps its length, so this is no walk over the rows.
    const int altura = (depois - antes) * v->defaultSectionSize();
    // Top of the new rows in viewport coordinates. Example: 100 rows of 20 px after adding 2,
    // offset 0: topo = 2000 - 40 = 1960, below a 400-px viewport, so nothing is repainted.
    const int topo = v->length() - altura - v->offset();
    if (topo < viewport()->height()) viewport()->update(QRect(0, topo, viewport()->width(), altura));
    // A zero timeout runs updateGeometries once the event loop turns, so many appends cost one
    // pass.
    if (!geometria_.isActive()) geometria_.start(0, this);
}

// Every row at the default height and none hidden (the grid offers no other): a row's place is then
// a product, where the table would first add up the heights of all the rows above it.
bool GradeFlex::abaixoDaVista(int linhaVista) const {
    const QHeaderView* v = verticalHeader();
    const int altura = v->defaultSectionSize();
    // Any hidden section or any height other than the default makes the product wrong, so the
    // answer is then "not below" and the table repaints.
    if (v->sectionsHidden() || v->length() != v->count() * altura) return false;
    // Example: rows 20 px high, offset 0, viewport 400 px: view row 20 starts at 400 and counts as
    // below.
    return qint64(linhaVista) * altura - v->offset() >= viewport()->height();
}

// A cell written below the visible rows (a fill by Rows and TextMatrix) has nothing to repaint.
void GradeFlex::dataChanged(const QModelIndex& de, const QModelIndex& ate, const QList<int>& papeis) {
    // Only single-cell changes are skipped; while accessibility is active every change still goes
    // through.
    if (de == ate && de.isValid() && !QAccessible::isActive() && abaixoDaVista(de.row())) return;
    QTableView::dataChanged(de, ate, papeis);
}

// Runs pending geometry work now; scrollTo calls it so the scroll range reaches rows just
// appended.
void GradeFlex::aplicaGeometria() {
    if (!geometria_.isActive()) return;
    geometria_.stop();
    updateGeometries();
}

void GradeFlex::timerEvent(QTimerEvent* e) {
    if (e->timerId() == geometria_.timerId()) {
        aplicaGeometria();
        return;
    }
    QTableView::timerEvent(e);
}

void GradeFlex::scrollTo(const QModelIndex& indice, ScrollHint dica) {
    aplicaGeometria();  // the scroll range must reach the rows just added
    QTableView::scrollTo(indice, dica);
}

void GradeFlex::aplicaLarguras() {
    for (int c = 0; c < Cols(); ++c) aplicaLargura(c);
}

void GradeFlex::aposMudancaEstrutura() {
    aplicaLarguras();
    aplicaSelecao();
}

// Example: Row 9 when Rows drops to 5 becomes 4; Col and both selection corners are clamped the
// same way.
void GradeFlex::ajustaCorrente() {
    const int r = std::min(row_, Rows() - 1), c = std::min(col_, Cols() - 1);
    const int rs = std::min(rowSel_, Rows() - 1), cs = std::min(colSel_, Cols() - 1);
    mudaCorrente(r, c, rs, cs);
}

// The selection corners change silently; only a new Row or Col emits RowColChange.
void GradeFlex::mudaCorrente(int r, int c, int rSel, int cSel) {
    const bool mudou = r != row_ || c != col_;
    row_ = r;
    col_ = c;
    rowSel_ = rSel;
    colSel_ = cSel;
    aplicaSelecao();
    if (mudou) emit RowColChange();
}

// Nothing is selected while a frozen reset leaves the view out of step; the reset's end calls this
// again. The flag keeps the view's resulting callbacks from writing back, and a Row of 0 or out of
// range clears the selection.
void GradeFlex::aplicaSelecao() {
    if (modelo_->resetAberto() || !selectionModel()) return;
    sincronizando_ = true;
    QItemSelectionModel* s = selectionModel();
    if (row_ >= 1 && row_ < Rows() && col_ < Cols()) {
        s->setCurrentIndex(modelo_->index(row_ - 1, col_), QItemSelectionModel::NoUpdate);
        // The selection starts at row 1 at least: a RowSel of 0 names the title row, which has no
        // view row.
        const int r1 = std::max(1, std::min(row_, rowSel_)), r2 = std::max(row_, rowSel_);
        const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
        QItemSelectionModel::SelectionFlags modo = QItemSelectionModel::ClearAndSelect;
        if (modoSelecao_ == SelecaoPorLinha) modo |= QItemSelectionModel::Rows;
        if (modoSelecao_ == SelecaoPorColuna) modo |= QItemSelectionModel::Columns;
        s->select(QItemSelection(modelo_->index(r1 - 1, c1), modelo_->index(r2 - 1, c2)), modo);
    } else {
        s->clear();
    }
    sincronizando_ = false;
}

// A move by the operator (key or click) sets Row and Col and collapses RowSel and ColSel onto
// them.
void GradeFlex::currentChanged(const QModelIndex& atual, const QModelIndex& anterior) {
    QTableView::currentChanged(atual, anterior);
    if (sincronizando_ || !atual.isValid() || modelo_->resetAberto()) return;
    const int r = atual.row() + 1, c = atual.column();
    if (r == row_ && c == col_) return;
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    emit RowColChange();
}

// RowSel and ColSel become the corner of the selected cells' bounding box opposite the current
// cell. Example: current (3, 1), rows 3-6 and columns 1-2 selected: RowSel 6, ColSel 2.
void GradeFlex::selectionChanged(const QItemSelection& selecionados, const QItemSelection& desmarcados) {
    QTableView::selectionChanged(selecionados, desmarcados);
    if (sincronizando_ || modelo_->resetAberto()) return;
    // The corner of the operator's selection away from the current cell.
    const QModelIndexList marcados = selectionModel()->selectedIndexes();
    rowSel_ = row_;
    colSel_ = col_;
    if (marcados.size() < 2) return;
    int r1 = INT_MAX, r2 = -1, c1 = INT_MAX, c2 = -1;
    for (const QModelIndex& i : marcados) {
        r1 = std::min(r1, i.row() + 1);
        r2 = std::max(r2, i.row() + 1);
        c1 = std::min(c1, i.column());
        c2 = std::max(c2, i.column());
    }
    // With the current cell outside that box the selection is taken as collapsed onto it.
    if (row_ < r1 || row_ > r2 || col_ < c1 || col_ > c2) return;
    rowSel_ = row_ == r1 ? r2 : r1;
    colSel_ = col_ == c1 ? c2 : c1;
}

void GradeFlex::marcaMouse(const QPoint& p) {
    const QModelIndex i = indexAt(p);
    // -1 for both when the pointer is over no cell.
    mouseRow_ = i.isValid() ? i.row() + 1 : -1;
    mouseCol_ = i.isValid() ? i.column() : -1;
}

// A click on a title takes the whole column, with the current cell at its first row.
void GradeFlex::tituloClicado(int c) {
    if (c < 0 || c >= Cols()) return;
    // Example: with 10 rows, a click on title 2 gives Row 1, RowSel 9, Col and ColSel 2; a grid
    // holding only the title row gets row 0.
    if (Rows() > 1)
        mudaCorrente(1, c, Rows() - 1, c);
    else
        mudaCorrente(0, c, 0, c);
}

// With BotaoDireitoMoveLinha, the right button's press takes the row under the pointer (MouseRow).
void GradeFlex::botaoDireito() {
    if (!botaoDireitoMove_) return;
    // Over the title row or no cell, the current cell moves to row 0 in its own column, which
    // clears the selection.
    if (mouseRow_ >= 1) mudaCorrente(mouseRow_, mouseCol_, mouseRow_, mouseCol_);
    else mudaCorrente(0, col_, 0, col_);
}

void GradeFlex::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    marcaMouse(p);
    if (e->button() == Qt::RightButton) botaoDireito();
    // MouseDown follows the right-button move, with the point in the grid's own coordinates.
    emit MouseDown(e->button(), e->modifiers(), viewport()->mapTo(this, p));
    // Other buttons move nothing; the left one moves the current cell as the view does.
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    // Remembered so that the release raises Click only for a press that began on a cell.
    clicouCelula_ = indexAt(p).isValid();
    QTableView::mousePressEvent(e);
}

void GradeFlex::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !clicouCelula_) return;
    clicouCelula_ = false;
    // A RowColChange handler may have moved the current cell away from the click.
    aplicaSelecao();
    emit Click();
}

void GradeFlex::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) emit DblClick();
}

void GradeFlex::keyPressEvent(QKeyEvent* e) {
    // KeyDown is emitted before the view moves the current cell, so handlers still see the old Row
    // and Col.
    emit KeyDown(e->key(), e->modifiers());
    QTableView::keyPressEvent(e);
}

bool GradeFlex::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == horizontalHeader()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
            e->type() == QEvent::MouseButtonDblClick) {
            auto* m = static_cast<QMouseEvent*>(e);
            const QPoint p = m->position().toPoint();
            // The column under the pointer, or -1 past the last column.
            const int c = horizontalHeader()->logicalIndexAt(p.x());
            if (e->type() == QEvent::MouseButtonPress) {
                mouseRow_ = c >= 0 ? 0 : -1;
                mouseCol_ = c;
                if (m->button() == Qt::RightButton) botaoDireito();
                // Mapped from screen coordinates into the grid's, the same frame MouseDown uses
                // for cells.
                emit MouseDown(m->button(), m->modifiers(), mapFromGlobal(m->globalPosition().toPoint()));
                if (m->button() == Qt::LeftButton) tituloClicado(c);
            } else if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton && c >= 0) {
                // Only a left release over a title gives Click; over empty header space it does
                // not.
                emit Click();
            }
            return true;  // the titles take no selection of their own
        }
    }
    return QTableView::eventFilter(alvo, e);
}
