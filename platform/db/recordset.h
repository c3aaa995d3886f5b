#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

// A result fully fetched on the client: the row count is known and the rows can be walked again.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList colunas, QVector<QVector<QVariant>> linhas);

    bool aberto() const { return dados_ != nullptr; }
    void fecha();

    int contagem() const;          // RecordCount
    bool eof() const;              // past the last row (also when empty or closed)
    bool bof() const;
    void moveProximo();
    void moveAnterior();
    void movePrimeiro();
    void moveUltimo();
    int posicao() const { return pos_; }

    int quantidadeCampos() const;
    QString nomeCampo(int indice) const;
    int indiceCampo(const QString& nome) const;  // -1 when absent; names compared without regard to case

    // The current row's value; a null QVariant stands for a database null.
    // Throws ErroBanco 3021 without a current row, 3265 for an unknown field.
    QVariant campo(const QString& nome) const;
    QVariant campo(int indice) const;
    QString texto(const QString& nome) const { return campo(nome).toString(); }
    bool nulo(const QString& nome) const { return campo(nome).isNull(); }

    const QVector<QVector<QVariant>>& linhas() const;
    const QStringList& colunas() const;

private:
    struct Dados {
        QStringList colunas;
        QVector<QVector<QVariant>> linhas;
    };
    std::shared_ptr<const Dados> dados_;
    int pos_ = 0;
};

}  // namespace db
