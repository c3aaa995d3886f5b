/*
 * Holds a fully fetched result as column names and rows behind a shared pointer to const data, so
 * copies share the rows while each keeps its own cursor. The cursor index moves between -1 (before
 * the first row) and the row count (past the last). Field reads throw ErroBanco with the
 * provider's numbers when there is no current row or no such field. A closed or
 * default-constructed recordset answers as empty.
 */
#include "platform/db/recordset.h"
#include "platform/db/erro_banco.h"

namespace db {

namespace {
const QString OrigemCampo = QStringLiteral("ADODB.Field");
const QVector<QVector<QVariant>> semLinhas;
const QStringList semColunas;
}

Recordset::Recordset(QStringList colunas, QVector<QVector<QVariant>> linhas)
    : dados_(std::make_shared<Dados>(Dados{std::move(colunas), std::move(linhas)})) {}

void Recordset::fecha() {
    dados_.reset();
    pos_ = 0;
}

int Recordset::contagem() const { return dados_ ? dados_->linhas.size() : 0; }
bool Recordset::eof() const { return !dados_ || pos_ >= dados_->linhas.size(); }
// True when closed, empty, or moved before the first row by moveAnterior.
bool Recordset::bof() const { return !dados_ || pos_ < 0 || dados_->linhas.isEmpty(); }

void Recordset::moveProximo() {
    if (eof())
        throw ErroBanco(erro::SemRegistroAtual, QStringLiteral("ADODB.Recordset"),
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                       "Requested operation requires a current record."));
    ++pos_;
}
void Recordset::moveAnterior() {
    // Stops at -1, where bof holds and campo throws.
    if (dados_ && pos_ >= 0) --pos_;
}
void Recordset::movePrimeiro() { pos_ = 0; }
// On an empty result this gives 0, which eof already reports.
void Recordset::moveUltimo() { pos_ = dados_ ? std::max(0, int(dados_->linhas.size()) - 1) : 0; }

int Recordset::quantidadeCampos() const { return dados_ ? dados_->colunas.size() : 0; }
QString Recordset::nomeCampo(int i) const {
    return (dados_ && i >= 0 && i < dados_->colunas.size()) ? dados_->colunas[i] : QString();
}
int Recordset::indiceCampo(const QString& nome) const {
    if (!dados_) return -1;
    // The name as the query wrote it is the usual case, and far cheaper to compare.
    const QStringList& colunas = dados_->colunas;
    // Exact match first, then case-insensitive; with duplicate names the first column wins.
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i] == nome) return i;
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Recordset::campo(int i) const {
    if (!dados_ || i < 0 || i >= dados_->colunas.size())
        throw ErroBanco(erro::ItemInexistente, OrigemCampo,
                        QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    if (eof() || pos_ < 0)
        throw ErroBanco(erro::SemRegistroAtual, OrigemCampo,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                       "Requested operation requires a current record."));
    // A row shorter than the column list yields a null QVariant, which reads as a database null.
    return dados_->linhas[pos_].value(i);
}
QVariant Recordset::campo(const QString& nome) const { return campo(indiceCampo(nome)); }

// When closed, this returns static empty containers, so the reference stays valid.
const QVector<QVector<QVariant>>& Recordset::linhas() const { return dados_ ? dados_->linhas : semLinhas; }
const QStringList& Recordset::colunas() const { return dados_ ? dados_->colunas : semColunas; }

}  // namespace db
