#pragma once
#include "databases/criacao_bases.h"
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <gtest/gtest.h>
#include <memory>

// Gives every test its own fresh ERP and WMS databases in a temporary folder, a "Vortelo.ini"
// that points at them and WINDIR set to that folder (restored afterwards), as the program
// expects to find them on a workstation.
class TesteComBases : public ::testing::Test {
protected:
    static inline const QString Usuario = QStringLiteral("vortelo_teste");
    // Distinctive, so that a test can look for it where it must never appear.
    static inline const QString Senha = QStringLiteral("Sx9#segredo");

    void SetUp() override;
    void TearDown() override;

    // Options a derived fixture can change before the databases are made.
    virtual bool comDemo() const { return false; }
    virtual QString bannerInicial() const { return bases::BannerSqlServer2019; }

    QString pasta() const;
    QString arquivoIni() const;
    QString caminho(bases::Tipo tipo) const;
    QString caminhoErp() const { return caminho(bases::Tipo::Erp); }
    QString caminhoWms() const { return caminho(bases::Tipo::Wms); }

    // The string the program builds from the INI section of that database.
    QString stringConexao(bases::Tipo tipo) const;
    QString stringConexaoErp() const { return stringConexao(bases::Tipo::Erp); }
    QString stringConexaoWms() const { return stringConexao(bases::Tipo::Wms); }

    // Runs SQL (SQLite dialect, no translation) straight on the file, outside the layer under
    // test: for seeding and checking rows. Several statements may be given; the rows of the last
    // one that returns rows come back. Throws std::runtime_error on a failure.
    QVector<QVector<QVariant>> executaSql(bases::Tipo tipo, const QString& sql) const;
    QVector<QVector<QVariant>> executaErp(const QString& sql) const { return executaSql(bases::Tipo::Erp, sql); }
    QVector<QVector<QVariant>> executaWms(const QString& sql) const { return executaSql(bases::Tipo::Wms, sql); }
    // The first column of the first row (a null QVariant when there is no row).
    QVariant valorSql(bases::Tipo tipo, const QString& sql) const;
    // The rows as text: the values of a row joined by ",", the rows by `entreLinhas`.
    QString linhasSql(bases::Tipo tipo, const QString& sql, QChar entreLinhas = u';') const;
    long long contaLinhas(bases::Tipo tipo, const QString& tabela, const QString& criterio = {}) const;

    // What @@VERSION answers, on one database or on both.
    void defineBanner(bases::Tipo tipo, const QString& banner);
    void defineBanner(const QString& banner);
    // Adds, replaces or (without a value) takes out INI keys, and rewrites the file.
    void defineChavesIni(const QList<bases::ChaveIni>& chaves);

private:
    void gravaIni();

    std::unique_ptr<QTemporaryDir> pasta_;
    bases::ParametrosIni ini_;
    bool tinhaWindir_ = false;
    QByteArray windirAnterior_;
};
