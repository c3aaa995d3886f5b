#pragma once
#include "platform/ui/kit_tela.h"
#include <QBasicTimer>
#include <QColor>
#include <QPixmap>
#include <QTableView>
#include <QVector>

class ModeloGrade;
class CabecalhoGrade;

// The three row pictures of the grids (resource ids as the routines name them).
constexpr int FiguraCaixaVazia = 101;
constexpr int FiguraMarcada = 102;
constexpr int FiguraCruz = 103;
// The picture of one of those ids (a null pixmap for any other). The same object every time, so
// pictures taken from here can be recognised again (IdFigura).
QPixmap FiguraLinha(int Id);

// A grid shaped like the flex grid the routines drive: cell texts by row and column, row 0 the one
// fixed title row (shown as the column header, so it never scrolls away), widths in twips where 0
// hides a column, per-cell colours, alignment and picture, a current cell (Row, Col) and a
// selection corner (RowSel, ColSel). No column is fixed.
//
// Misuse raises db::ErroBanco with the numbers the routines know: 381 for a row or column outside
// the grid, 380 for a bad property value, 30009/30010 for a bad Row/Col, 30015 when RemoveItem would
// take the last row under the title row.
//
// Redraw off stops all repainting and model notifications until it is turned on again, which
// refreshes the view once: fills of thousands of rows go through it.
//
// Rows added at the end below the visible ones repaint nothing; the scroll bar catches up once per
// pass of the message loop. A fill that yields after every row so costs the same per row at any size.
class GradeFlex : public QTableView {
    Q_OBJECT
public:
    // flexAlign* values.
    enum Alinhamento {
        EsquerdaTopo = 0, EsquerdaCentro = 1, EsquerdaBase = 2,
        CentroTopo = 3, CentroCentro = 4, CentroBase = 5,
        DireitaTopo = 6, DireitaCentro = 7, DireitaBase = 8,
        Geral = 9  // text to the left, numbers to the right
    };
    // flexSelection* values.
    enum ModoSelecao { SelecaoLivre = 0, SelecaoPorLinha = 1, SelecaoPorColuna = 2 };
    // flexSort* values (Sort property).
    enum Ordenacao {
        OrdemNenhuma = 0, GenericaCrescente = 1, GenericaDecrescente = 2, NumericaCrescente = 3,
        NumericaDecrescente = 4, TextoSemCaixaCrescente = 5, TextoSemCaixaDecrescente = 6,
        TextoCrescente = 7, TextoDecrescente = 8
    };
    // flexGrid* values (GridLinesFixed).
    enum LinhasGrade { LinhasNenhuma = 0, LinhasPlanas = 1, LinhasRebaixadas = 2, LinhasElevadas = 3 };

    explicit GradeFlex(QWidget* parent = nullptr);
    ~GradeFlex() override;

    int Rows() const;
    void setRows(int n);
    int Cols() const;
    void setCols(int n);
    int FixedRows() const { return 1; }
    int FixedCols() const { return 0; }

    QString TextMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& texto);
    // The current cell's text.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& texto) { setTextMatrix(row_, col_, texto); }

    // Twips; 0 hides the column, -1 gives back the default width.
    int ColWidth(int c) const;
    void setColWidth(int c, int twips);
    int ColAlignment(int c) const;
    void setColAlignment(int c, int alinhamento);

    // Titles, alignments and widths at once: entries separated by "|", an optional first character
    // "<", "^" or ">" for the alignment, the blanks of the entry counting in the width. The title
    // keeps the entry's text without the alignment character. Sets Cols to the number of entries.
    void setFormatString(const QString& formato);
    QString FormatString() const { return formato_; }

    // The current cell; setting either collapses the selection to it (RowSel = Row, ColSel = Col).
    int Row() const { return row_; }
    void setRow(int r);
    int Col() const { return col_; }
    void setCol(int c);
    int RowSel() const { return rowSel_; }
    void setRowSel(int r);
    int ColSel() const { return colSel_; }
    void setColSel(int c);
    // First data row scrolled into view.
    int TopRow() const;
    void setTopRow(int r);
    // The cell under the mouse at the last mouse event (-1 outside the cells).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // Cell properties of the current cell, and the same for any cell. An invalid colour is the
    // grid's own.
    QColor CellBackColor() const { return CellBackColor(row_, col_); }
    void setCellBackColor(const QColor& cor) { setCellBackColor(row_, col_, cor); }
    QColor CellForeColor() const { return CellForeColor(row_, col_); }
    void setCellForeColor(const QColor& cor) { setCellForeColor(row_, col_, cor); }
    int CellAlignment() const { return CellAlignment(row_, col_); }
    void setCellAlignment(int a) { setCellAlignment(row_, col_, a); }
    QPixmap CellPicture() const { return CellPicture(row_, col_); }
    void setCellPicture(const QPixmap& figura) { setCellPicture(row_, col_, figura); }
    int CellPictureAlignment() const { return CellPictureAlignment(row_, col_); }
    void setCellPictureAlignment(int a) { setCellPictureAlignment(row_, col_, a); }

    QColor CellBackColor(int r, int c) const;
    void setCellBackColor(int r, int c, const QColor& cor);
    QColor CellForeColor(int r, int c) const;
    void setCellForeColor(int r, int c, const QColor& cor);
    // The column's alignment until the cell gets one of its own.
    int CellAlignment(int r, int c) const;
    void setCellAlignment(int r, int c, int a);
    QPixmap CellPicture(int r, int c) const;
    void setCellPicture(int r, int c, const QPixmap& figura);
    int CellPictureAlignment(int r, int c) const;
    void setCellPictureAlignment(int r, int c, int a);
    // 101, 102 or 103 when the cell shows that row picture, 0 without a picture, -1 for another one.
    int IdFigura(int r, int c) const;

    // A number kept with each row.
    qint32 RowData(int r) const;
    void setRowData(int r, qint32 valor);

    bool Redraw() const { return redraw_; }
    void setRedraw(bool ligado);
    void Refresh();

    // Adds a row at `indice` (-1: after the last) with the Tab-separated texts from column 0 on.
    void AddItem(const QString& texto, int indice = -1);
    void RemoveItem(int indice);
    // Empties every cell (title row included) of text, picture and formatting; the size stays.
    void Clear();

    // Sorts rows Row..RowSel (every row under the title when they are equal) by columns Col..ColSel.
    void setSort(int ordenacao);

    // The title row's lines. Until either is set the style draws the titles as any other header;
    // then the grid draws them: flat in GridColorFixed at the right and bottom, inset with it at the
    // top and left, raised with it at the right and bottom and a light line facing it. An invalid
    // colour (the default) is the palette's shadow. GridLinesFixed outside LinhasGrade raises 380.
    QColor GridColorFixed() const;
    void setGridColorFixed(const QColor& cor);
    int GridLinesFixed() const;
    void setGridLinesFixed(int linhas);

    // Whether the current cell shows the focus rectangle (on by default).
    bool FocusRect() const { return focusRect_; }
    void setFocusRect(bool ligado);

    // Whether the right button first makes the row pointed at the current one (the cell under the
    // pointer, as the left button would) and, outside the rows (below the last one, on the titles),
    // the title row 0: a pop-up menu built on MouseDown then acts on the row it was opened on, or on
    // none. Off by default: the right button moves nothing.
    bool BotaoDireitoMoveLinha() const { return botaoDireitoMove_; }
    void setBotaoDireitoMoveLinha(bool ligado) { botaoDireitoMove_ = ligado; }

    // SelectionMode of the routines (a ModoSelecao value).
    int ModoDeSelecao() const { return modoSelecao_; }
    void setModoDeSelecao(int modo);

    void scrollTo(const QModelIndex& indice, ScrollHint dica = EnsureVisible) override;

signals:
    // The current cell changed, by the operator or by code.
    void RowColChange();
    void Click();
    void DblClick();
    // Every mouse button, over the cells or the titles (MouseRow 0); only the left one moves the
    // current cell. The position is in the grid's own coordinates.
    void MouseDown(Qt::MouseButton botao, Qt::KeyboardModifiers teclas, QPoint posicao);
    void KeyDown(int tecla, Qt::KeyboardModifiers teclas);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void currentChanged(const QModelIndex& atual, const QModelIndex& anterior) override;
    void selectionChanged(const QItemSelection& selecionados, const QItemSelection& desmarcados) override;
    void dataChanged(const QModelIndex& de, const QModelIndex& ate, const QList<int>& papeis = QList<int>()) override;

private:
    void verificaCelula(int r, int c) const;
    void aplicaLarguras();
    void aplicaLargura(int c);
    void aplicaSelecao();
    void aposMudancaEstrutura();
    void ajustaCorrente();
    void mudaCorrente(int r, int c, int rSel, int cSel);
    void tituloClicado(int c);
    void marcaMouse(const QPoint& posicaoViewport);
    void botaoDireito();
    void linhasContadas(int antes, int depois);
    bool abaixoDaVista(int linhaVista) const;
    void aplicaGeometria();

    ModeloGrade* modelo_;
    CabecalhoGrade* cabecalho_;
    QString formato_;
    int row_ = 1, col_ = 0, rowSel_ = 1, colSel_ = 0;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool redraw_ = true;
    bool focusRect_ = true;
    bool botaoDireitoMove_ = false;
    bool sincronizando_ = false;
    bool clicouCelula_ = false;
    bool acrescentandoNoFim_ = false;
    QBasicTimer geometria_;  // scroll range owed to rows added below the visible ones
    int modoSelecao_ = SelecaoLivre;
};
