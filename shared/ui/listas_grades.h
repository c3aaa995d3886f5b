#pragma once
#include <QString>

class GradeFlex;
class ListaSelecao;

// List-box and grid routines of the check screens.

// Fills Lista from "Select DISTINCT CampoTexto[,CampoValor] From Tabela [Where Criterio]
// [Order By Ordem]" run on the ERP connection (the statement is kept in UltimoSQL): one item per
// row, showing CampoTexto, holding CampoValor (CampoTexto when CampoValor is "") as its item data,
// selected as Selecionado says. Errors (db::ErroBanco) reach the caller.
void CarregaLista(ListaSelecao& Lista, const QString& Tabela, const QString& CampoTexto, const QString& CampoValor,
                  const QString& Criterio, const QString& Ordem, bool Selecionado);
// The item data of the selected items, in list order, joined by ","; in parentheses (ready for an
// SQL IN) unless SemParenteses. "" when nothing is selected.
QString ListaSelecionados(const ListaSelecao& Lista, bool SemParenteses);
void MarcaTodos(ListaSelecao& Lista, bool Marcar);
// Unselects every item whose item data differs from that of item Indice.
void SelecaoUnica(ListaSelecao& Lista, qint16 Indice);
// Leaves the title row and one empty row.
void LimpaGrid(GradeFlex& Grade);
// Puts the visible cells on the clipboard (Tab between cells, CR LF between rows) and says so.
void CopiaGrid(GradeFlex& Grade);
