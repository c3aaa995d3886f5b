#pragma once
#include <QString>

// What the address check reads and writes, without its window.

// The product's location in the WMS, trimmed; "ND.ND" when the WMS has none. After a failed
// query (G().UltimaConsultaFalhou) the answer is no location at all: callers test the flag.
QString BuscaEnderecoWms(qint32 CdProd);

// The search's statement parts, as the screen sends them: the branch and the streets as
// parenthesised lists ("(1)", "(1,2)").
QString CamposConsultaEnderecos();
QString TabelaConsultaEnderecos();
QString CriterioConsultaEnderecos(qint16 CodigoEmpresa, const QString& Filiais, const QString& Ruas,
                                  bool IgnorarSemEndereco);
// By address when OrdemEndereco, else by description.
QString OrdemConsultaEnderecos(bool OrdemEndereco);

// Whether the address is recorded as inactive; nothing when the lookup failed (already reported).
enum class EstadoEndereco { Ativo, Inativo, Desconhecido };
EstadoEndereco SituacaoEndereco(const QString& Endereco);

// Records the address as inactive. A refused insert (the address already recorded) goes to the
// error policy and gives False.
bool InativaEndereco(const QString& Endereco);
// Takes the address out of the inactive ones; False when the delete failed.
bool AtivaEndereco(const QString& Endereco);
