#pragma once
#include "platform/db/conexao.h"
#include <QVariant>
#include <memory>

// Process-wide state shared by every routine, under the names the routines use.
// Tests reset it with ReiniciaEstado().
struct EstadoGlobal {
    std::unique_ptr<db::Conexao> ConexaoERPPtr = std::make_unique<db::Conexao>();
    std::unique_ptr<db::Conexao> ConexaoWMSPtr = std::make_unique<db::Conexao>();
    db::Conexao& ConexaoERP() { return *ConexaoERPPtr; }
    db::Conexao& ConexaoWMS() { return *ConexaoWMSPtr; }

    QString CaminhoIni;
    QString ServidorBanco, NomeBanco, UsuarioBanco, SenhaBanco;  // the password never leaves this struct
    QString StringConexao;
    qint16 LinhasPorInsert = 1;
    QString FormatoData = QStringLiteral("mm/dd/yyyy");
    QString UltimoSQL;
    QVariantList CamposGravacao, ValoresGravacao;
    QString CamposConsulta, TabelaConsulta, CriterioConsulta, OrdemConsulta;
    db::Recordset RecordsetCompartilhado;
    qint16 CodigoEmpresa = 0;
    QString NomeTerminal;
    QVariant Retorno1;
    // The search dialog's searchable fields, one row each: caption, SQL expression, operator.
    QList<QStringList> CamposPesquisa;
    QString RespostaErro;
    // Set when the last ExecutaConsulta or BuscaValorCampo gave up after an error, so that a
    // step can tell a failed check from a check that found nothing.
    bool UltimaConsultaFalhou = false;
    // The detail of the last refused stock posting (the refusal's description).
    QString DetalheErroEstoque;
};

EstadoGlobal& G();
void ReiniciaEstado();

// The connection chosen by the UsaWms flag of the statement routines.
inline db::Conexao& ConexaoPorFlag(int UsaWms) { return UsaWms ? G().ConexaoWMS() : G().ConexaoERP(); }
