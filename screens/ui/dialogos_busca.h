#pragma once
#include <QString>

class QWidget;

// The product search and the code chooser opened with an operator's input already given, for the
// pictures the command line asks for: "GLB_CONSULTA:TEXTO" searches TEXTO in the first field,
// "CONS_REF_PROD:TEXTO" offers the products TEXTO may mean. Shown modally; false, without opening
// anything, for any other name.
bool AbreDialogoBusca(const QString& pedido, QWidget* pai);
