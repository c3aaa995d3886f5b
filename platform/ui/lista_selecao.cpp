/*
 * Drives a QListWidget through indexes and raises db::ErroBanco on bad input: 380 for a property
 * value, 381 for an item index and ArgumentoInvalido for an AddItem position. The two fields
 * estilo_ and modo_ decide the Qt selection mode through aplicaModo. They also decide whether an
 * item's selected state is read from its check mark or from the view's selection. The mouse and
 * key handlers toggle marks themselves in check-box style and emit Click, DblClick and ItemCheck.
 * clicouItem_ carries a left press on an item over to its release.
 */
#include "platform/ui/lista_selecao.h"
#include "platform/db/erro_banco.h"
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The 32-bit number of each item is kept in this role and starts at 0 when the item is added.
constexpr int PapelDado = Qt::UserRole;

// Never returns: every bad value or index ends in this exception.
[[noreturn]] void falha(std::int32_t numero, const char* descricao) {
    throw db::ErroBanco(numero, QStringLiteral("Vortelo"), QString::fromLatin1(descricao));
}
}  // namespace

ListaSelecao::ListaSelecao(QWidget* parent) : QListWidget(parent) { aplicaModo(); }

void ListaSelecao::setMultiSelect(int modo) {
    // Only 0, 1 and 2 are accepted.
    if (modo < SelecaoUnicaItem || modo > SelecaoEstendida) falha(380, "Invalid property value");
    modo_ = modo;
    aplicaModo();
}

void ListaSelecao::setStyle(int estilo) {
    if (estilo != EstiloPadrao && estilo != EstiloCaixaMarcacao) falha(380, "Invalid property value");
    if (estilo == estilo_) return;
    // The marks carry over as selections and back.
    QVector<bool> estados;
    // The states are read while the old style is still in force, so Selected takes them from the
    // marks or from the selection as they were.
    for (int i = 0; i < count(); ++i) estados << Selected(i);
    estilo_ = estilo;
    aplicaModo();
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (estilo_ == EstiloCaixaMarcacao) {
            it->setSelected(false);
            it->setCheckState(estados[i] ? Qt::Checked : Qt::Unchecked);
        } else {
            // Clearing the check-state data removes the check box from the item altogether.
            it->setData(Qt::CheckStateRole, QVariant());
            it->setSelected(estados[i]);
        }
    }
}

void ListaSelecao::aplicaModo() {
    // Check boxes hold the state; the highlight only shows the current item.
    if (estilo_ == EstiloCaixaMarcacao) {
        setSelectionMode(SingleSelection);
        return;
    }
    switch (modo_) {
    // MultiSelection toggles each clicked item on its own, while ExtendedSelection uses Shift and
    // Ctrl for ranges.
    case SelecaoSimples: setSelectionMode(MultiSelection); break;
    case SelecaoEstendida: setSelectionMode(ExtendedSelection); break;
    default: setSelectionMode(SingleSelection); break;
    }
}

QListWidgetItem* ListaSelecao::itemValido(int indice) const {
    // A negative index and one at or past the end both give a null item, and so error 381.
    QListWidgetItem* it = indice >= 0 ? item(indice) : nullptr;
    if (!it) falha(381, "Invalid property array index");
    return it;
}

void ListaSelecao::AddItem(const QString& texto, int indice) {
    // count() itself is a valid position; with 3 items, 3 appends and 4 fails.
    if (indice == -1) indice = count();
    if (indice < 0 || indice > count()) falha(db::erro::ArgumentoInvalido, "Invalid procedure call or argument");
    auto* it = new QListWidgetItem(texto);
    it->setData(PapelDado, qint32(0));
    // The mark is toggled here, by a click anywhere on the item, not by the style.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (estilo_ == EstiloCaixaMarcacao) it->setCheckState(Qt::Unchecked);
    insertItem(indice, it);
    // Holds the position at insertion; RemoveItem leaves it as it is, and only Clear resets it to
    // -1.
    novoIndice_ = indice;
}

void ListaSelecao::RemoveItem(int indice) { delete takeItem(row(itemValido(indice))); }

void ListaSelecao::Clear() {
    clear();
    novoIndice_ = -1;
}

QString ListaSelecao::List(int indice) const { return itemValido(indice)->text(); }
void ListaSelecao::setList(int indice, const QString& texto) { itemValido(indice)->setText(texto); }

qint32 ListaSelecao::ItemData(int indice) const { return itemValido(indice)->data(PapelDado).toInt(); }
void ListaSelecao::setItemData(int indice, qint32 valor) { itemValido(indice)->setData(PapelDado, valor); }

bool ListaSelecao::Selected(int indice) const {
    QListWidgetItem* it = itemValido(indice);
    // In check-box style the selected state is the check mark, and the highlight is ignored.
    return estilo_ == EstiloCaixaMarcacao ? it->checkState() == Qt::Checked : it->isSelected();
}

void ListaSelecao::setSelected(int indice, bool selecionado) {
    QListWidgetItem* it = itemValido(indice);
    if (estilo_ == EstiloCaixaMarcacao) {
        it->setCheckState(selecionado ? Qt::Checked : Qt::Unchecked);
    } else if (modo_ == SelecaoUnicaItem && selecionado) {
        // Single selection: choosing one item drops the other and makes it the current one.
        setCurrentRow(indice, QItemSelectionModel::ClearAndSelect);
    } else {
        it->setSelected(selecionado);
    }
}

int ListaSelecao::SelCount() const {
    int n = 0;
    // Each true adds 1; in check-box style this counts the marks.
    for (int i = 0; i < count(); ++i) n += Selected(i);
    return n;
}

void ListaSelecao::setListIndex(int indice) {
    if (indice < -1 || indice >= count()) falha(380, "Invalid property value");
    if (indice == -1) {
        // -1 leaves the list without a current item and leaves the selection as it is, except in a
        // standard single-selection list, which drops its selection too.
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        if (estilo_ == EstiloPadrao && modo_ == SelecaoUnicaItem) clearSelection();
        return;
    }
    // Only a single-selection list selects what becomes current.
    const bool seleciona = estilo_ == EstiloCaixaMarcacao || modo_ == SelecaoUnicaItem;
    setCurrentRow(indice, seleciona ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
}

QString ListaSelecao::Text() const {
    const QListWidgetItem* it = currentItem();
    // The current item, which in a multi-selection list need not be selected.
    return it ? it->text() : QString();
}

void ListaSelecao::alternaMarca(int indice) {
    QListWidgetItem* it = item(indice);
    if (!it) return;
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // ItemCheck comes after the mark has changed.
    emit ItemCheck(indice);
}

void ListaSelecao::mousePressEvent(QMouseEvent* e) {
    QListWidget::mousePressEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    // Every press resets the flag, so a right press or a press outside the items cancels a pending
    // Click.
    clicouItem_ = e->button() == Qt::LeftButton && i.isValid();
    // The mark is toggled after the base handler has moved the current item.
    if (clicouItem_ && estilo_ == EstiloCaixaMarcacao) alternaMarca(i.row());
}

void ListaSelecao::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && clicouItem_) {
        clicouItem_ = false;
        // Click fires only on a left release that follows a left press on an item.
        emit Click();
    }
}

void ListaSelecao::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) {
        // The second press of a double click toggles the mark again, as a click would, and its
        // release reports it.
        if (estilo_ == EstiloCaixaMarcacao) {
            alternaMarca(indexAt(e->position().toPoint()).row());
            clicouItem_ = true;
        }
        emit DblClick();
    }
}

void ListaSelecao::keyPressEvent(QKeyEvent* e) {
    // The key is handled here alone, so the base class gets no Space press to act on.
    if (e->key() == Qt::Key_Space && estilo_ == EstiloCaixaMarcacao && currentRow() >= 0) {
        alternaMarca(currentRow());
        emit Click();
        return;
    }
    const int antes = currentRow();
    QListWidget::keyPressEvent(e);
    // Moving through the list with the keys changes the choice of a single-selection list.
    if (currentRow() != antes && estilo_ == EstiloPadrao && modo_ == SelecaoUnicaItem) emit Click();
}
