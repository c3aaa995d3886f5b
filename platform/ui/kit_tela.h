#pragma once
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRect>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

// What every window is drawn with: the layouts were drawn in twips, colours written &H00BBGGRR&,
// controls carry the names the routines use. One conversion from twips to pixels for all of them,
// so two windows never disagree by a pixel on the same drawing.
class QCheckBox;
class ListaSelecao;

namespace kit {

constexpr int TwipsPorPixel = 15;

// To the nearest pixel (halves away from zero; with 15 twips to a pixel there are none).
constexpr int pixels(int twips) {
    return twips >= 0 ? (twips + TwipsPorPixel / 2) / TwipsPorPixel : -((-twips + TwipsPorPixel / 2) / TwipsPorPixel);
}
constexpr int twips(int pixels) { return pixels * TwipsPorPixel; }

// A place on the drawing, in twips. The empty one leaves the control to a layout.
struct Twips {
    int esquerda = 0, topo = 0, largura = 0, altura = 0;
    constexpr bool vazio() const { return largura == 0 && altura == 0; }
};
QRect retangulo(const Twips& t);
void posiciona(QWidget* w, const Twips& t);

// &H00BBGGRR& as written in the drawing.
QColor cor(quint32 bgr);
// Colour of the control's text, and of its background (the field of a text box, the face of the rest).
void corTexto(QWidget* w, const QColor& c);
void corFundo(QWidget* w, const QColor& c);
// Bold, optionally scaled from the control's own size.
void negrito(QWidget* w, double escala = 1.0);

// A push button whose caption always shows whole: the drawing's widths were made for the original
// system font, so a caption wider than the face is painted in a smaller size of the same font.
class Botao : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    // The font the caption is painted in (the button's own when it fits).
    QFont fonteDaLegenda() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Controls under their names, placed when a place is given.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto = {}, const Twips& onde = {});
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const Twips& onde = {});
QGroupBox* quadro(QWidget* pai, const char* nome, const QString& titulo = {}, const Twips& onde = {});
QLineEdit* caixaTexto(QWidget* pai, const char* nome, const Twips& onde = {});
QPlainTextEdit* caixaTextoMultilinha(QWidget* pai, const char* nome, const Twips& onde = {});
QCheckBox* caixaMarcacao(QWidget* pai, const char* nome, const QString& texto, const Twips& onde = {});
// A list whose items are ticked one by one (check boxes, simple multi-selection).
ListaSelecao* listaMarcacao(QWidget* pai, const char* nome, const Twips& onde = {});

// A label for texts of any length: wrapped over as many lines as its height holds (inside a word
// too when one word is longer than the line) and, when even that is not enough, cut with "…" at
// the end of the last line; then, and only then, the whole text is its tool tip. Texts go in
// through defineTexto so that the tool tip follows.
class RotuloAjustado : public QLabel {
    Q_OBJECT
public:
    explicit RotuloAjustado(QWidget* pai = nullptr);

    void defineTexto(const QString& texto);
    // Lines the label holds at its height.
    int linhasVisiveis() const;
    // The lines as painted, the last one cut with "…" when the text does not fit.
    QStringList linhasMostradas() const;
    bool cortado() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void atualizaDica();
};

}  // namespace kit
