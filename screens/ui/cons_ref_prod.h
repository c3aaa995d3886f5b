#pragma once
#include "screens/busca_produto.h"
#include <QDialog>

class GradeFlex;
class QLabel;
class QProgressBar;

// "Códigos encontrados": the products a typed code may mean, with their description and stock, for
// the operator to pick one. Retorno1 gets the chosen code (six digits); Esc leaves it untouched.
class CONS_REF_PROD : public QDialog {
    Q_OBJECT
public:
    explicit CONS_REF_PROD(QWidget* pai = nullptr);

    // Keeps its own copy of the candidates and fills the grid; the caller then shows it modally.
    void IniciaReferencia(const CandidatosProduto& Rs);
    const CandidatosProduto& candidatos() const { return rs_; }

    GradeFlex* FLEX_REF_FORN;
    QLabel* LBL_INFO_PROGRES;
    QProgressBar* PB;

private:
    void CarregaCodigosEncontrados();
    void escolhe();

    CandidatosProduto rs_;
};
