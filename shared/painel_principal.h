#pragma once
#include <QObject>
#include <QString>
#include <array>

// The main window's status outputs and run settings, without widgets: the steps write and read
// them here; the main window shows them; tests read them back.
enum class Saida {
    LBL_INF,
    LBL_NR_REGISTRO,
    LBL_LENDO_PRODUTO,
    LBL_PERC,
    LBL_INFO_INTEGRA_AJUSTE,
    LBL_ERRO,
    LBL_ULT_CONSD,
    LBL_TMP,
    LBL_HORA_SERVER,
    TXT_LOG,
    Quantidade
};

class PainelPrincipal : public QObject {
    Q_OBJECT
public:
    QString texto(Saida s) const { return textos_[size_t(s)]; }
    void defineTexto(Saida s, const QString& t);

    // ProgressBar1
    int progressoMaximo() const { return maximo_; }
    int progressoValor() const { return valor_; }
    void defineProgresso(int valor, int maximo);

    // Tag of CMD_VIS_LOG: "1" while the log panel is shown.
    QString tagVisLog() const { return tagVisLog_; }
    void defineTagVisLog(const QString& t);
    bool logVisivel() const;

    // MSK_HORA_ESP: the scheduled time as the box shows it ("hh:mm"; the operator may type in it).
    QString horaEsperada() const { return horaEsperada_; }
    void defineHoraEsperada(const QString& t);
    // The buttons a tick disables (check screens, panels, tools) and CMD_IMPORT.
    bool ferramentasHabilitadas() const { return ferramentas_; }
    void defineFerramentasHabilitadas(bool h);
    bool importarHabilitado() const { return importar_; }
    void defineImportarHabilitado(bool h);
    // True while a consolidation run works (the window refuses to close meanwhile).
    bool consolidando() const { return consolidando_; }
    void defineConsolidando(bool c);

    // Run settings read by the steps.
    qint32 FilialDepositoWms = 0;
    qint32 DepositoMonitorado = 0;
    QString MascaraPedidoWms;

    void limpa();

signals:
    void textoMudou(Saida s, const QString& texto);
    void progressoMudou(int valor, int maximo);
    void tagVisLogMudou(const QString& tag);
    void horaEsperadaMudou(const QString& hora);
    void ferramentasHabilitadasMudou(bool habilitadas);
    void importarHabilitadoMudou(bool habilitado);
    void consolidandoMudou(bool consolidando);

private:
    std::array<QString, size_t(Saida::Quantidade)> textos_;
    int maximo_ = 100;
    int valor_ = 0;
    QString tagVisLog_;
    QString horaEsperada_;
    bool ferramentas_ = true;
    bool importar_ = true;
    bool consolidando_ = false;
};

// The panel of the running program (the main window's); tests replace it with ReiniciaPainel().
PainelPrincipal& Painel();
void ReiniciaPainel();
