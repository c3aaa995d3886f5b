/*
 * Provides operator tools: parsing a typed number, queuing an inbound order again for the WMS,
 * looking up and releasing a replenishment transfer, and exporting the WMS locations to a text
 * file. Database work goes through the ERP connection held in G(). After each query, the tools
 * check G().UltimaConsultaFalhou before they trust a not-found. DefineFalhaGravacaoEndereco sets a
 * line count after which the address export fails on purpose.
 */
#include "console/ferramentas.h"
#include "platform/os/caminhos.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/painel_principal.h"
#include "shared/rotinas_sql.h"
#include "shared/trata_erro.h"
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

db::Conexao& erp() { return G().ConexaoERP(); }

// The server's moment, as DataSQL reads it, for a bound value.
QDateTime agoraServidor() {
    // If the text does not match the format, QDateTime gives an invalid value.
    return QDateTime::fromString(DataSQL(std::nullopt, 1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Rolls back only when a transaction is open, and swallows the database error, so it can be called
// inside a catch block.
void desfazSemFalhar() {
    try {
        if (erp().emTransacao()) erp().desfazTransacao();
    } catch (const db::ErroBanco&) {
        // A link gone took the transaction with it.
    }
}

// -1 never equals a line index, so the export fails on purpose only after
// DefineFalhaGravacaoEndereco sets a count of 0 or more.
int falhaAposLinhas = -1;

}  // namespace

// Takes only ASCII digits after trimming, with no sign allowed. The value is accumulated in 64
// bits, so the range check runs before any overflow. For example, " 42 " gives 42, while
// "2147483648" and "" give nullopt.
std::optional<qint32> NumeroDigitado(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qint64 valor = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
        if (valor > std::numeric_limits<qint32>::max()) return std::nullopt;
    }
    return qint32(valor);
}

void AvisaNumeroInvalido(const QString& oQueDigitar) {
    MsgAdvertencia(QStringLiteral("Digite ") + oQueDigitar + QStringLiteral(": somente algarismos, de 0 a 2147483647."));
}

// Retransmission ------------------------------------------------------------------------------

bool RetransmitePedido(qint32 pedido) {
    // Any answer but 6 cancels without touching the database.
    if (PerguntaSimNao(QStringLiteral("Deseja fazer a retransmição do pedido?"), 0) != 6) return false;
    if (!ConectaErp()) return false;
    try {
        // The existence check and the insert share one ERP transaction; every exit before the
        // commit rolls it back.
        erp().iniciaTransacao();
        db::Recordset rs;
        const bool existe = ExecutaConsulta(rs, QStringLiteral("EST_WMS_ENT"), QStringLiteral("CD_PED_WMS"),
                                            QStringLiteral("CD_PED_WMS = ?"), {pedido}, QString(), BancoErp,
                                            LeituraSemBloqueio, SemLimiteDeTempo);
        // A query that failed found nothing either way, but it is no "not found".
        if (G().UltimaConsultaFalhou) {
            desfazSemFalhar();
            MsgTransacaoNaoEfetuada();
            return false;
        }
        if (!existe) {
            desfazSemFalhar();
            MsgAdvertencia(QStringLiteral("Pedido de entrada não localizado."));
            MsgTransacaoNaoEfetuada();
            return false;
        }
        // Queues the order again with the server's time; an error thrown here goes to the catch
        // below and rolls back.
        GravaRegistro(QStringLiteral("EST_WMS_ENT_PEND"), QStringList{QStringLiteral("CD_PED_WMS"), QStringLiteral("DT_CAD")},
                      {pedido, agoraServidor()}, BancoErp);
        erp().confirmaTransacao();
    } catch (const db::ErroBanco&) {
        desfazSemFalhar();
        MsgTransacaoNaoEfetuada();
        return false;
    }
    // Only a committed row is news for the operator.
    MsgInformacao(QStringLiteral("Pedido Retransmitido."));
    return true;
}

// Release -------------------------------------------------------------------------------------

Ressuprimento BuscaRessuprimento(qint32 filial, qint32 controle) {
    Ressuprimento r;
    ConectaErp();
    db::Recordset rs;
    const QVariantList chave{filial, controle};
    r.encontrado = ExecutaConsulta(rs,
                                   QStringLiteral("EST_PROD_TRANSF INNER JOIN PRC_FILIAL ON EST_PROD_TRANSF.CD_EMP = "
                                                  "PRC_FILIAL.CD_EMP AND EST_PROD_TRANSF.CD_FIL_DEST = PRC_FILIAL.CD_FILIAL"),
                                   QStringLiteral("PRC_FILIAL.NM_FANT"),
                                   QStringLiteral("EST_PROD_TRANSF.CD_EMP = 1 AND EST_PROD_TRANSF.CD_FILIAL = ? AND "
                                                  "EST_PROD_TRANSF.CD_CTR = ?"),
                                   chave, QString(), BancoErp);
    // A failed query leaves encontrado false, and consultaFalhou tells the caller that it is not a
    // real not-found.
    if (G().UltimaConsultaFalhou) {
        r.consultaFalhou = true;
        return r;
    }
    if (!r.encontrado) return r;
    r.nomeFantasia = rs.campo(QStringLiteral("NM_FANT")).toString();
    // Reuses the same recordset for the link query; pedidoWms is left unset when no link exists.
    const bool vinculado = ExecutaConsulta(rs, QStringLiteral("EST_PROD_TRANSF_EST_WMS_SAI"), QStringLiteral("CD_PED_WMS"),
                                           QStringLiteral("CD_EMP = 1 AND CD_FILIAL = ? AND CD_CTR = ?"), chave, QString(),
                                           BancoErp);
    // Unknown whether it went to the WMS: not releasable, so the panel stays as it was.
    if (G().UltimaConsultaFalhou) return Ressuprimento{false, true, {}, {}};
    if (vinculado) r.pedidoWms = qint64(ValorCampo(rs.campo(QStringLiteral("CD_PED_WMS"))));
    return r;
}

QString TextoOrdemServicoWms(qint64 pedidoWms) {
    // Padded to seven digits, so 42 shows as 0000042.
    return QStringLiteral("Ordem serviço WMS.: ") + QStringLiteral("%1").arg(pedidoWms, 7, 10, QLatin1Char('0'));
}

bool LiberaRessuprimento(qint32 filial, qint32 controle) {
    if (PerguntaSimNao(QStringLiteral("Deseja salvar o registro atual?"), 0) != 6) return false;
    bool ok = false;
    try {
        // Sets TP_TRANSF to 0 and DT_TRANSF to the server's date. ok stays false on a thrown error
        // as well as on a false result, and both are reported the same way.
        ok = AlteraRegistro(QStringLiteral("EST_PROD_TRANSF"), QStringList{QStringLiteral("TP_TRANSF"), QStringLiteral("DT_TRANSF")},
                            {0, agoraServidor().date()}, QStringLiteral("CD_EMP = 1 AND CD_FILIAL = ? AND CD_CTR = ?"),
                            {filial, controle}, BancoErp);
    } catch (const db::ErroBanco&) {
        // The server's date could not be read.
    }
    if (ok) MsgInformacao(QStringLiteral("Transacao efetuada com sucesso."));
    else MsgTransacaoNaoEfetuada();
    return ok;
}

// Address export ------------------------------------------------------------------------------

QString ArquivoEndereco() { return os::caminhoLocal(QStringLiteral("c:\\InventEndereco.txt")); }

// If the ERP fails to connect, the WMS is never tried.
bool ConectaBasesEndereco() { return ConectaErp() && ConectaWms(); }

void DefineFalhaGravacaoEndereco(int linhas) { falhaAposLinhas = linhas; }

namespace {

// File errors as the error dialog shows them: the path and the system's reason.
void falhaArquivo(std::int32_t numero, const QString& caminho, const QString& motivo) {
    const db::ErroBanco erro(numero, QStringLiteral("Vortelo"),
                             QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(": ") + motivo);
    TrataErro(erro.info(), true, true, false);
}

constexpr std::int32_t ErroDiscoCheio = 61;
constexpr std::int32_t ErroAcessoArquivo = 75;

}  // namespace

void GeraArquivoEndereco() {
    PainelPrincipal& p = Painel();
    db::Recordset& rs = G().RecordsetCompartilhado;
    // Ordered as the lines are written, without the blanks around.
    const bool achou = ExecutaConsulta(rs, QStringLiteral("ENDERECO"), QStringLiteral("LOCALIZACAO"), QString(),
                                       QStringLiteral("LTRIM(RTRIM(LOCALIZACAO))"), BancoWms);
    // A failed query ends the export here, with no message of its own.
    if (G().UltimaConsultaFalhou) return;
    if (!achou) {
        MsgInformacao(QStringLiteral("Nenhum produto encontrado."));
        return;
    }
    const QString caminho = ArquivoEndereco();
    // Checks that the parent folder exists, not the file, which is created or replaced.
    if (!QFileInfo(QFileInfo(caminho).absolutePath()).isDir()) {
        MsgAdvertencia(QStringLiteral("Caminho de geração do arquivo não informado."));
        return;
    }
    // Written beside the old file and put in its place at the end: a failure leaves the old one.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        falhaArquivo(ErroAcessoArquivo, caminho, arquivo.errorString());
        return;
    }
    const int total = rs.contagem();
    p.defineProgresso(0, total);
    for (int i = 1; !rs.eof(); rs.moveProximo(), ++i) {
        // Every location has its line, a null or blank one an empty line: readers count lines.
        const QVariant valor = rs.campo(0);
        const QString local = valor.isNull() ? QString() : valor.toString().trimmed();
        // With a count of 3, the fourth location cancels before it is written. The three lines
        // already written are discarded, and the old file stays.
        if (i - 1 == falhaAposLinhas) {
            arquivo.cancelWriting();
            p.defineProgresso(0, total);
            falhaArquivo(ErroDiscoCheio, caminho, QString::fromLocal8Bit(std::strerror(ENOSPC)));
            return;
        }
        // Converted to ANSI text and ended with CRLF on every platform.
        const QByteArray bytes = os::textoAnsi(local) + "\r\n";
        // A short write is reported with the disk-full code but with the file's own reason.
        if (arquivo.write(bytes) != bytes.size()) {
            const QString motivo = arquivo.errorString();
            arquivo.cancelWriting();
            p.defineProgresso(0, total);
            falhaArquivo(ErroDiscoCheio, caminho, motivo);
            return;
        }
        p.defineProgresso(i, total);
    }
    // The old file is replaced only here; if the commit fails, the old file stays and an access
    // error is reported.
    if (!arquivo.commit()) {
        p.defineProgresso(0, total);
        falhaArquivo(ErroAcessoArquivo, caminho, arquivo.errorString());
        return;
    }
    // Progress is reset to 0 on every exit after the file has been opened.
    p.defineProgresso(0, total);
    p.defineTexto(Saida::LBL_INF, QStringLiteral("Arquivo gerado com sucesso."));
    p.defineTexto(Saida::LBL_NR_REGISTRO, QString());
}
