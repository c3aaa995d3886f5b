#pragma once
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/gravador_comandos.h"
#include "support/teste_rodada.h"
#include <algorithm>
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
