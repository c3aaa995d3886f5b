#pragma once
#include "platform/db/conexao.h"
#include <QString>

// Opens (or re-checks) a connection from an INI section and fixes the settings that depend on the
// server. False when the operator gave up in the error dialog.
bool ConectaBanco(db::Conexao& Conexao, QString& ArquivoIni, QString& Secao, const QString& Mensagem = {});
// Convenience for the usual callers: ERP (section "") or WMS ("WMS") of "Vortelo.ini".
bool ConectaErp();
bool ConectaWms();

// One INI value (at most 127 characters); "" when the file, section or key is missing.
QString LeIni(const QString& Secao, const QString& Chave, const QString& Arquivo);
QString DiretorioWindows();

// The section of the run settings, and one reader for its keys: from `Arquivo`, else from CaminhoIni
// (the file the last connection was opened from).
inline const QString SecaoOutrosParametros = QStringLiteral("Outros Parametros");
QString LeOutrosParametros(const QString& Chave, const QString& Arquivo = {});
// The key's numeric value rounded; a value beyond 32 bits reads as 0, "not given".
qint32 LeOutrosParametrosInteiro(const QString& Chave, const QString& Arquivo = {});
// The WMS depot branch ("Filial Integra Wms"); when it is not given, the message that tells where to
// put it (the scheduler and the check screens show the same one) and 0.
qint32 LeFilialIntegraWms();

// The connection string for the given keys, exactly as the provider expects it, each value
// quoted when it has to be (db::citaValorConexao).
QString MontaStringConexao(const QString& NomeBanco, const QString& Usuario, const QString& Senha,
                           const QString& Servidor);
