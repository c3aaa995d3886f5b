#pragma once
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/gravador_comandos.h"
#include "support/teste_rodada.h"
#include <algorithm>
#include <functional>
#include <memory>

// A step's tests: the run's fixture with both connections open as the run leaves them, the log
// panel shown (so entries reach TXT_LOG) and every statement recorded, refusable and cuttable.
class TesteDeEtapa : public TesteDeRodada {
protected:
    using Base = GravadorComandos::Base;

    void SetUp() override {
        TesteDeRodada::SetUp();
        Painel().defineTagVisLog("1");
        conecta();
        gravador.instala();
    }
    // What each connection was asked to do: statements, BEGIN, COMMIT and ROLLBACK.
    QStringList erp() const { return gravador.textos(Base::Erp); }
    QStringList wms() const { return gravador.textos(Base::Wms); }
    // Refuses the `vez`-th (from 0) statement of one connection that `qual` picks.
    void recusa(Base base, std::function<bool(const QString&)> qual, int vez = 0) {
        auto vezes = std::make_shared<int>(0);
        gravador.recusa(GravadorComandos::comandoQue(base, [=](const QString& s) { return qual(s) && (*vezes)++ == vez; }),
                        db::ErroBanco(db::erro::Integridade, db::OrigemProvedor, "recusado"));
    }
    static int conta(const QStringList& l, const QString& s) { return int(std::count(l.begin(), l.end(), s)); }
    static int contaComecando(const QStringList& l, const QString& s) {
        return int(std::count_if(l.begin(), l.end(), [&](const QString& x) { return x.startsWith(s); }));
    }
    static int contaContendo(const QStringList& l, const QString& s) {
        return int(std::count_if(l.begin(), l.end(), [&](const QString& x) { return x.contains(s); }));
    }

    // What the panel shows while `passo` runs, change by change: "INF=", "REG=", "PERC=" and "PROD="
    // and the text for the status labels, "BARRA=value/maximum" for the bar.
    static QStringList mostradoDurante(const std::function<void()>& passo) {
        QStringList mostrado;
        const auto textos = QObject::connect(&Painel(), &PainelPrincipal::textoMudou, [&](Saida s, const QString& t) {
            if (s == Saida::LBL_INF) mostrado << "INF=" + t;
            if (s == Saida::LBL_NR_REGISTRO) mostrado << "REG=" + t;
            if (s == Saida::LBL_PERC) mostrado << "PERC=" + t;
            if (s == Saida::LBL_LENDO_PRODUTO) mostrado << "PROD=" + t;
        });
        const auto barra = QObject::connect(&Painel(), &PainelPrincipal::progressoMudou,
                                            [&](int valor, int maximo) { mostrado << QString("BARRA=%1/%2").arg(valor).arg(maximo); });
        passo();
        QObject::disconnect(textos);
        QObject::disconnect(barra);
        return mostrado;
    }

    // Rows as "a|b;c|d".
    static QString linhas(const QVector<QVector<QVariant>>& ls) {
        QStringList r;
        for (const auto& l : ls) {
            QStringList campos;
            for (const auto& v : l) campos << v.toString();
            r << campos.join(u'|');
        }
        return r.join(u';');
    }

    GravadorComandos gravador;
};
