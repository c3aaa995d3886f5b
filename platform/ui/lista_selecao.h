#pragma once
#include <QListWidget>

// A list box shaped like the one the routines drive: items by index, a 32-bit number kept with each
// item (ItemData), a selected state per item, the current item (ListIndex) and the selection modes
// of the routines. In the check-box style an item's selected state is its check mark, and a click
// anywhere on the item toggles it.
//
// An index outside the list raises db::ErroBanco 381.
class ListaSelecao : public QListWidget {
    Q_OBJECT
public:
    // MultiSelect values.
    enum ModoSelecao { SelecaoUnicaItem = 0, SelecaoSimples = 1, SelecaoEstendida = 2 };
    // Style values.
    enum Estilo { EstiloPadrao = 0, EstiloCaixaMarcacao = 1 };

    explicit ListaSelecao(QWidget* parent = nullptr);

    int MultiSelect() const { return modo_; }
    void setMultiSelect(int modo);
    int Style() const { return estilo_; }
    void setStyle(int estilo);

    // Adds an item at `indice` (-1: after the last); NewIndex tells where it went.
    void AddItem(const QString& texto, int indice = -1);
    void RemoveItem(int indice);
    void Clear();
    int ListCount() const { return count(); }
    int NewIndex() const { return novoIndice_; }

    QString List(int indice) const;
    void setList(int indice, const QString& texto);
    qint32 ItemData(int indice) const;
    void setItemData(int indice, qint32 valor);
    bool Selected(int indice) const;
    void setSelected(int indice, bool selecionado);
    int SelCount() const;

    // The current item, -1 for none.
    int ListIndex() const { return currentRow(); }
    void setListIndex(int indice);
    // The current item's text ("" without one).
    QString Text() const;

signals:
    // The operator clicked an item (after its state changed) or toggled it with the space bar.
    void Click();
    void DblClick();
    // Check-box style: the operator changed the mark of that item.
    void ItemCheck(int indice);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QListWidgetItem* itemValido(int indice) const;
    void alternaMarca(int indice);
    void aplicaModo();

    int modo_ = SelecaoUnicaItem;
    int estilo_ = EstiloPadrao;
    int novoIndice_ = -1;
    bool clicouItem_ = false;
};
