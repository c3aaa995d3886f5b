#pragma once
#include <QString>
#include <QList>
#include <exception>
#include <cstdint>

namespace db {

// Error numbers as the callers test them (the values the OLE DB provider reports).
namespace erro {
constexpr std::int32_t ConexaoPerdida = static_cast<std::int32_t>(0x80004005);   // general failure / link lost
constexpr std::int32_t Sintaxe = static_cast<std::int32_t>(0x80040E14);          // errors in command
constexpr std::int32_t TabelaInexistente = static_cast<std::int32_t>(0x80040E37);
constexpr std::int32_t Integridade = static_cast<std::int32_t>(0x80040E2F);      // constraint violated
constexpr std::int32_t TempoEsgotado = static_cast<std::int32_t>(0x80040E31);    // query timeout expired
constexpr std::int32_t ConversaoInvalida = static_cast<std::int32_t>(0x80040E07);
constexpr std::int32_t SemTransacao = static_cast<std::int32_t>(0x8004D00E);     // commit/rollback with none open
constexpr std::int32_t TransacaoAninhada = static_cast<std::int32_t>(0x8004D013);
constexpr std::int32_t ConexaoFechada = 3704;   // operation not allowed when the object is closed
constexpr std::int32_t ConexaoAberta = 3705;    // operation not allowed when the object is open
constexpr std::int32_t SemRegistroAtual = 3021; // BOF or EOF
constexpr std::int32_t ItemInexistente = 3265;  // no field of that name or ordinal
constexpr std::int32_t ArgumentoInvalido = 5;   // invalid procedure call or argument
}

inline const QString OrigemProvedor = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
inline const QString OrigemAdo = QStringLiteral("ADODB.Connection");

// One entry of a connection's error list, or the error of a failed call.
struct ErroInfo {
    std::int32_t numero = 0;
    QString origem;
    QString descricao;
    QString estadoSql;   // SQLSTATE when the driver gives one
    int nativo = 0;      // the server's own error number
};

class ErroBanco : public std::exception {
public:
    ErroBanco() = default;
    ErroBanco(std::int32_t numero, QString origem, QString descricao, QString estadoSql = {}, int nativo = 0)
        : info_{numero, std::move(origem), std::move(descricao), std::move(estadoSql), nativo},
          utf8_(info_.descricao.toUtf8()) {}
    explicit ErroBanco(ErroInfo info) : info_(std::move(info)), utf8_(info_.descricao.toUtf8()) {}

    std::int32_t numero() const { return info_.numero; }
    const QString& origem() const { return info_.origem; }
    const QString& descricao() const { return info_.descricao; }
    const ErroInfo& info() const { return info_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    ErroInfo info_;
    QByteArray utf8_;
};

}  // namespace db
