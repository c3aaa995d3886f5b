/*
 * Creates and styles the controls of windows laid out in twips, where each place is converted to
 * pixels field by field through pixels() and each colour word is read in blue-green-red order.
 * Colours are set through palette roles chosen by widget kind, and the factory functions name each
 * control and place it only when the place is not empty. Botao paints its own caption in a
 * fallback font when the text is wider than the face. RotuloAjustado paints lines that quebra
 * wraps and cuts, and it refreshes its tool tip whenever the cut could change: when text is set
 * through defineTexto, on resize, on a font change and on a tool-tip request.
 */
#include "platform/ui/kit_tela.h"
#include "platform/ui/lista_selecao.h"
#include <QCheckBox>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

namespace kit {

// Each field is rounded on its own, e.g. esquerda 100 twips gives (100 + 7) / 15 = 7 pixels, so
// the right edge can differ by a pixel from rounding esquerda + largura.
QRect retangulo(const Twips& t) { return QRect(pixels(t.esquerda), pixels(t.topo), pixels(t.largura), pixels(t.altura)); }

void posiciona(QWidget* w, const Twips& t) {
    // Only a place with both largura and altura zero is left to the layout; a zero width with a
    // non-zero height is still applied.
    if (!t.vazio()) w->setGeometry(retangulo(t));
}

// The low byte is red, the next green and the third blue, and the top byte is dropped, e.g.
// 0x000000FF gives pure red.
QColor cor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

namespace {
// Text boxes paint their field from Base and Text; the scroll bars inside keep the window's colours.
bool ehCaixaTexto(const QWidget* w) { return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w); }
}  // namespace

void corTexto(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    // QCheckBox derives from QAbstractButton, so check boxes take this branch too.
    if (qobject_cast<QAbstractButton*>(w)) {
        p.setColor(QPalette::ButtonText, c);
    } else if (ehCaixaTexto(w)) {
        p.setColor(QPalette::Text, c);
    } else {
        // Labels, group boxes and other widgets get both roles, so text painted from either role
        // shows the colour.
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
    }
    w->setPalette(p);
}

void corFundo(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    if (ehCaixaTexto(w)) {
        p.setColor(QPalette::Base, c);
    } else {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        // Without auto fill, widgets such as labels would not paint the Window role at all; text
        // boxes fill their Base themselves.
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

void negrito(QWidget* w, double escala) {
    QFont f = w->font();
    f.setBold(true);
    // For example, a scale of 1.2 on a 10-point font gives 12 points.
    if (escala != 1.0) f.setPointSizeF(f.pointSizeF() * escala);
    w->setFont(f);
}

namespace {
// Returns the same concrete type it was given, so listaMarcacao keeps a ListaSelecao* and can go
// on setting it up.
template <class W>
W* nomeia(W* w, const char* nome, const Twips& onde) {
    w->setObjectName(QLatin1String(nome));
    posiciona(w, onde);
    return w;
}
}  // namespace

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const Twips& onde) {
    return nomeia(new QLabel(texto, pai), nome, onde);
}

namespace {
// A caption may use the face to near the frame's edge (the style paints past its own margins); one
// that does not fit even so gets, in steps, a condensed and a smaller font.
constexpr int MargemApertada = 3;

// For example, a 75-pixel button leaves 69 pixels for its caption.
int larguraApertada(const QWidget* b) { return b->width() - 2 * MargemApertada; }
}  // namespace

QFont Botao::fonteDaLegenda() const {
    QFont f = font();
    // The ampersands are removed before measuring because they are not painted.
    const QString legenda = QString(text()).remove(QLatin1Char('&'));
    const int livre = larguraApertada(this);
    // A font not sized in points (pointSizeF 0 or less) cannot be shrunk here, so it is returned
    // unchanged.
    if (QFontMetrics(f).horizontalAdvance(legenda) <= livre || f.pointSizeF() <= 0) return f;
    const double minimo = 6.0;
    f.setStretch(QFont::SemiCondensed);
    // The semi-condensed font is tried first, then the condensed one, then 0.5-point steps,
    // stopping at 6 points even if the caption is still too wide; a 9-point font goes
    // semi-condensed, condensed, 8.5, 8.0 and so on.
    while (f.pointSizeF() > minimo && QFontMetrics(f).horizontalAdvance(legenda) > livre) {
        if (f.stretch() == QFont::SemiCondensed) f.setStretch(QFont::Condensed);
        else f.setPointSizeF(std::max(minimo, f.pointSizeF() - 0.5));
    }
    return f;
}

void Botao::paintEvent(QPaintEvent* e) {
    const QFont f = fonteDaLegenda();
    // An unchanged font means the caption fits, so the stock painting is used.
    if (f == font()) {
        QPushButton::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opcao;
    initStyleOption(&opcao);
    // The style draws the face, frame and focus without a caption, and the caption is then drawn
    // over them in the fitted font.
    opcao.text.clear();
    p.drawControl(QStyle::CE_PushButton, opcao);
    p.setFont(f);
    // TextShowMnemonic keeps the underline under the mnemonic letter, and isEnabled selects the
    // disabled colour group for a disabled button.
    p.drawItemText(rect().adjusted(MargemApertada, 0, -MargemApertada, 0), Qt::AlignCenter | Qt::TextShowMnemonic,
                   palette(), isEnabled(), text(), QPalette::ButtonText);
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const Twips& onde) {
    return nomeia(new Botao(texto, pai), nome, onde);
}

QGroupBox* quadro(QWidget* pai, const char* nome, const QString& titulo, const Twips& onde) {
    return nomeia(new QGroupBox(titulo, pai), nome, onde);
}

QLineEdit* caixaTexto(QWidget* pai, const char* nome, const Twips& onde) { return nomeia(new QLineEdit(pai), nome, onde); }

QPlainTextEdit* caixaTextoMultilinha(QWidget* pai, const char* nome, const Twips& onde) {
    return nomeia(new QPlainTextEdit(pai), nome, onde);
}

QCheckBox* caixaMarcacao(QWidget* pai, const char* nome, const QString& texto, const Twips& onde) {
    return nomeia(new QCheckBox(texto, pai), nome, onde);
}

ListaSelecao* listaMarcacao(QWidget* pai, const char* nome, const Twips& onde) {
    auto* l = nomeia(new ListaSelecao(pai), nome, onde);
    // The check-box style makes aplicaModo use single selection whatever MultiSelect says; the
    // list is still empty, so there are no marks to carry over.
    l->setStyle(ListaSelecao::EstiloCaixaMarcacao);
    l->setMultiSelect(ListaSelecao::SelecaoSimples);
    return l;
}

// --- RotuloAjustado -------------------------------------------------------------------------------

namespace {

// The text as one paragraph: line breaks of provider messages read as blanks on a label.
QString umParagrafo(QString s) {
    // "\r\n" goes first so a CR-LF pair becomes one blank, not two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// At most `maximo` lines of `largura` pixels; the last one takes the rest of the text, cut with "…"
// when the rest is longer than a line.
QStringList quebra(const QString& original, const QFont& fonte, int largura, int maximo, bool* cortou) {
    *cortou = false;
    const QString texto = umParagrafo(original);
    QStringList linhas;
    if (texto.isEmpty()) return linhas;
    // A width of at least 1 keeps the layout from getting a zero line width.
    largura = std::max(1, largura);
    const QFontMetrics medida(fonte);
    QTextLayout layout(texto, fonte);
    QTextOption opcao;
    // Breaks inside a word only when that word alone is wider than the line.
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(largura);
        // On the maximo-th line with text still after it, the whole rest from this line's start is
        // cut into one line; with maximo 2 and a text needing three lines, the first line stays as
        // laid out and the second holds lines two and three elided with "…".
        const bool ultima = int(linhas.size()) == maximo - 1;
        const bool sobra = l.textStart() + l.textLength() < texto.size();
        if (ultima && sobra) {
            *cortou = true;
            linhas << medida.elidedText(texto.mid(l.textStart()).trimmed(), Qt::ElideRight, largura);
            break;
        }
        // trimmed drops the blank at which the line was broken.
        linhas << texto.mid(l.textStart(), l.textLength()).trimmed();
    }
    layout.endLayout();
    return linhas;
}

}  // namespace

RotuloAjustado::RotuloAjustado(QWidget* pai) : QLabel(pai) {
    setWordWrap(false);
    // Horizontally the label takes whatever width the layout gives; vertically it keeps the height
    // of its size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void RotuloAjustado::defineTexto(const QString& texto) {
    setText(texto);
    atualizaDica();
}

int RotuloAjustado::linhasVisiveis() const {
    // For example, 40 pixels of content with a line spacing of 15 hold 2 lines, and a height below
    // one line still counts as 1.
    return std::max(1, contentsRect().height() / std::max(1, fontMetrics().lineSpacing()));
}

QStringList RotuloAjustado::linhasMostradas() const {
    bool cortou = false;
    // Uses the same text, font and content width as paintEvent, so the lines returned match the
    // ones painted.
    return quebra(text(), font(), contentsRect().width(), linhasVisiveis(), &cortou);
}

bool RotuloAjustado::cortado() const {
    bool cortou = false;
    quebra(text(), font(), contentsRect().width(), linhasVisiveis(), &cortou);
    return cortou;
}

QSize RotuloAjustado::sizeHint() const {
    // Any width will do: the text wraps, and what does not fit is cut and shown in the tip.
    return QSize(fontMetrics().averageCharWidth() * 20, fontMetrics().height());
}

// The narrowest the label can get is the width of one "…".
QSize RotuloAjustado::minimumSizeHint() const { return QSize(fontMetrics().horizontalAdvance(QChar(0x2026)), fontMetrics().height()); }

// An empty tool tip shows nothing, so an uncut text has no tip.
void RotuloAjustado::atualizaDica() { setToolTip(cortado() ? text() : QString()); }

bool RotuloAjustado::event(QEvent* e) {
    // A text set through setText still gets the right tip when the operator asks for it.
    if (e->type() == QEvent::ToolTip) atualizaDica();
    // The tip is refreshed before QLabel handles the event, so the tip shown is the current one.
    return QLabel::event(e);
}

void RotuloAjustado::paintEvent(QPaintEvent*) {
    const QStringList linhas = linhasMostradas();
    if (linhas.isEmpty()) return;
    QPainter p(this);
    const QRect area = contentsRect();
    const int passo = fontMetrics().lineSpacing();
    // Block height from the first line's top to the last line's bottom, e.g. 3 lines with spacing
    // 15 and font height 13 give 2 × 15 + 13 = 43.
    const int total = int(linhas.size() - 1) * passo + fontMetrics().height();
    int y = area.top();
    if (alignment() & Qt::AlignVCenter) y += (area.height() - total) / 2;
    else if (alignment() & Qt::AlignBottom) y += area.height() - total;
    // Only the label's horizontal alignment is kept, because each line is centred vertically in a
    // rectangle one font height tall.
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    for (const QString& linha : linhas) {
        style()->drawItemText(&p, QRect(area.left(), y, area.width(), fontMetrics().height()), horizontal | Qt::AlignVCenter,
                              palette(), isEnabled(), linha, foregroundRole());
        y += passo;
    }
}

void RotuloAjustado::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    // A new width or height can change the wrap and the cut, so the tip is recomputed.
    atualizaDica();
}

void RotuloAjustado::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    // A new font changes the line widths and spacing, so the tip is recomputed.
    if (e->type() == QEvent::FontChange) atualizaDica();
}

}  // namespace kit
