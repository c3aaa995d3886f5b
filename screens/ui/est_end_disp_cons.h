#pragma once
#include "screens/ui/tela_conferencia.h"

class ListaSelecao;
class QCheckBox;
class QLabel;
class QTabWidget;

// Compares, for one depot branch and the chosen streets, each product's ERP address with its WMS
// location, tints the divergent ones, and marks an ERP address inactive or active again from the
// grid's pop-up menu.
class EST_END_DISP_CONS : public TelaConferencia {
    Q_OBJECT
public:
    static const DescricaoTela Descricao;

    explicit EST_END_DISP_CONS(QWidget* pai = nullptr);

    // 0 none, 1 inactivate, 2 activate the address of the grid's current row.
    void ExecutaOpcaoMenuEndereco(qint16 Comando);

    QTabWidget* SSTab1;
    QLabel* Label2;
    ListaSelecao* LST_FILIAL;
    QCheckBox* ChkIgnorarProdutoSemEndereco;
    QCheckBox* ChkOrdemEndereco;
    QCheckBox* ChkSomenteProdutosComDivergencia;
    QCheckBox* ChkPrt;
    ListaSelecao* LST_PRAT;
    GradeFlex* MSHFlexGrid1;
    QLabel* Label1_2;
    QLabel* LBL_QT_TOT;
    QLabel* Shape3;
    QLabel* Label9;

protected:
    void pesquisa() override;
    void limpaTela() override;

private:
    void MSHFlexGrid1_MouseDown(Qt::MouseButton botao);
    QString enderecoCorrente() const;
};
