#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class GradeFlex;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The search dialog: finds rows of an ERP table by part of a text in one of the fields of
// CamposPesquisa, lists up to 1000 of them, sorts them by a click on a title and returns the
// chosen row's value of column Col1 in Retorno1 ("" when nothing was chosen).
class GLB_CONSULTA : public QDialog {
    Q_OBJECT
public:
    explicit GLB_CONSULTA(QWidget* pai = nullptr);
    ~GLB_CONSULTA() override;

    // `Campos` comes back with "TOP 1000 " in front. A mode other than 0 and a second returned
    // column are kept and have no effect: nothing in the program passes them.
    void InicializaVariaveis_Pesq(const QString& Cab_Frm, const QString& CAB_GRID, const QString& Col_Ret1,
                                  const QString& Col_Ret2, QString& Campos, const QString& Criterio, qint16 Tp_Cons,
                                  const QString& Tabelas);
    // The button's search (the box must not be blank).
    void pesquisa();

    QString Campos_Grid, Tabela_Grid, Campo_Filtro, Cabecalho, Col1, Col2;
    qint16 Tp_Cons = 0;

    QComboBox* CBO_CAMPOS;
    QLabel* LBL_CAMPO;
    QLineEdit* txt_Procura;
    QCheckBox* CHE_INICIADO;
    QPushButton* CMD_PESQ;
    QLabel* LBL_AVISO_LIMITE;
    GradeFlex* Grid1;
    QLabel* LBL_QT_REG;
    QLabel* LBL_TMP;
    QFrame* FRAM_AVISO;

    // Tests only: called with a step's name as the search starts it ("preenche", "larguras",
    // "limpa", "aviso", "linhas", "celula"); what it throws stands for that step failing.
    std::function<void(const char* passo)> antesDoPasso;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void MontaCabecalhoPesquisa();
    void habilita(bool sim);
    void preenche(const QStringList& titulos);
    void escolhe(int linha);
    void ordenaPeloTitulo();
    void ajustaLarguras();
    void passo(const char* nome, const std::function<void()>& corpo);

    enum class Direcao { Nenhuma, Decrescente, Crescente };
    Direcao direcao_ = Direcao::Nenhuma;
    bool comResultados_ = false;
    friend class TeclasConsulta;
};

// The product search: the company's products whose status is not 1, by five descriptive fields;
// Retorno1 holds the chosen product code, or "". Nothing in the program passes a mode, a
// manufacturer or an extra filter: they are accepted and have no effect.
void ConsultaProdutos(qint16 Tp_Cons = 0, qint16 CdFabric = 0, const QString& Fabricantes = {},
                      const QString& FiltroExtra = {});
// The product search configured and not shown yet (ConsultaProdutos shows it modally).
GLB_CONSULTA* NovaConsultaProdutos(QWidget* pai, qint16 Tp_Cons = 0, qint16 CdFabric = 0,
                                   const QString& Fabricantes = {}, const QString& FiltroExtra = {});
