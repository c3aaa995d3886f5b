/*
 * Keeps the records, counters and fault list in one Estado that the hooks on the ERP and WMS
 * connections capture by shared pointer, so a hook can outlive the recorder object. Each operation
 * a connection is asked goes through registra, which numbers it, tries the faults in the order
 * they were added and returns the error of the first one that matches, or none. The Alvo factories
 * build the criteria those faults match against a Registro; the accessors and limpa read or reset
 * the shared state.
 */
#include "support/gravador_comandos.h"
#include "shared/estado.h"

struct GravadorComandos::Estado {
    struct Falha {
        Alvo alvo;
        std::optional<db::ErroBanco> erro;  // none: the link is cut
    };
    // False once the recorder is gone: a hook left on a connection it no longer knows does nothing.
    bool ativo = true;
    // traduz adds an observer that collects translated statements; soTraduz sets no recording hook
    // at all, so nothing is numbered or refused.
    bool traduz = false;
    bool soTraduz = false;
    std::vector<Registro> registros;
    std::vector<Traduzido> traduzidos;
    std::vector<Falha> falhas;
    std::function<void(const Registro&)> aoRegistrar;
    int comandosErp = 0, comandosWms = 0, falhadas = 0;

    std::optional<db::ErroBanco> registra(Base base, Operacao op, const QString& sql) {
        // numero is the count of records before this one plus 1, so it runs 1, 2, 3 across both
        // connections until limpa clears the vector.
        Registro r{base, op, {}, int(registros.size()) + 1};
        switch (op) {
        case Operacao::Comando:
            r.texto = sql;
            // Only this connection's counter moves, and begin, commit and roll back keep comando
            // 0. For example ERP statement, WMS statement, ERP statement get comando 1, 1, 2 and
            // numero 1, 2, 3.
            r.comando = ++(base == Base::Erp ? comandosErp : comandosWms);
            break;
        case Operacao::Inicio: r.texto = QStringLiteral("BEGIN"); break;
        case Operacao::Confirmacao: r.texto = QStringLiteral("COMMIT"); break;
        case Operacao::Desfazimento: r.texto = QStringLiteral("ROLLBACK"); break;
        }
        std::optional<db::ErroBanco> erro;
        // Only the first matching fault counts, and a fault is never removed when it strikes, so a
        // criterion from quando can strike again on a later operation.
        for (const auto& f : falhas)
            if (f.alvo.criterio(r)) {
                // A fault stored without an error is a cut and gets the lost-link error.
                erro = f.erro ? *f.erro : erroLigacaoPerdida();
                r.falhou = true;
                ++falhadas;
                break;
            }
        // Pushed even when it failed, so a refused operation still takes its number and the next
        // operation does not reuse it.
        registros.push_back(r);
        // The callback sees the record with falhou already set, before the connection receives the
        // error.
        if (aoRegistrar) aoRegistrar(registros.back());
        return erro;
    }
};

GravadorComandos::Alvo GravadorComandos::operacao(int n) {
    return {[n](const Registro& r) { return r.numero == n; }};
}

GravadorComandos::Alvo GravadorComandos::comando(Base b, int n) {
    return {[b, n](const Registro& r) { return r.base == b && r.comando == n; }};
}

GravadorComandos::Alvo GravadorComandos::quando(Criterio c) { return {std::move(c)}; }

GravadorComandos::Alvo GravadorComandos::comandoQue(Base b, std::function<bool(const QString&)> texto) {
    return {[b, texto = std::move(texto)](const Registro& r) {
        return r.base == b && r.operacao == Operacao::Comando && texto(r.texto);
    }};
}

GravadorComandos::Alvo GravadorComandos::proximoComando(Base b) const {
    // The counter plus 1: with 3 ERP statements recorded so far, this targets ERP statement 4.
    return comando(b, (b == Base::Erp ? estado_->comandosErp : estado_->comandosWms) + 1);
}

db::ErroBanco GravadorComandos::erroInjetado() {
    return db::ErroBanco(db::erro::Integridade, db::OrigemProvedor, QStringLiteral("falha injetada"));
}

db::ErroBanco GravadorComandos::erroLigacaoPerdida() {
    return db::ErroBanco(db::erro::ConexaoPerdida, db::OrigemProvedor,
                         QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]General network error. Check your network documentation."),
                         QStringLiteral("08S01"));
}

GravadorComandos::GravadorComandos() : estado_(std::make_shared<Estado>()) { instala(); }

GravadorComandos::~GravadorComandos() {
    // Cleared first, so hooks a connection still holds do nothing even where they are not removed
    // below.
    estado_->ativo = false;
    // Only on connections that are still the ones it was installed on.
    for (auto [c, atual] : {std::pair{erp_, G().ConexaoERPPtr.get()}, std::pair{wms_, G().ConexaoWMSPtr.get()}})
        if (c == atual) {
            c->defineFalha({});
            c->defineObservador({});
        }
}

void GravadorComandos::instala() {
    // Kept so the destructor can tell whether G() has since replaced these connections.
    erp_ = &G().ConexaoERP();
    wms_ = &G().ConexaoWMS();
    for (Base base : {Base::Erp, Base::Wms}) {
        db::Conexao* c = base == Base::Erp ? erp_ : wms_;
        // The connection closes itself when the error is a lost link: that is the cut.
        if (estado_->soTraduz)
            c->defineFalha({});
        else
            c->defineFalha([e = estado_, base](Operacao op, const QString& sql, int) -> std::optional<db::ErroBanco> {
                if (!e->ativo) return std::nullopt;
                return e->registra(base, op, sql);
            });
        // Without traduz no observer is set here, and one set by an earlier instala is left as it
        // is.
        if (estado_->traduz)
            c->defineObservador([e = estado_, base](const QString& sql) {
                if (e->ativo) e->traduzidos.push_back({base, sql});
            });
    }
}

void GravadorComandos::gravaTraduzidos() {
    estado_->traduz = true;
    instala();
}

void GravadorComandos::gravaSoTraduzidos() {
    // Set before gravaTraduzidos so that the instala it calls sees both flags at once.
    estado_->soTraduz = true;
    gravaTraduzidos();
}

// Faults accumulate across calls; only semFalhas removes them, limpa does not.
void GravadorComandos::recusa(Alvo a, db::ErroBanco e) { estado_->falhas.push_back({std::move(a), std::move(e)}); }
void GravadorComandos::corta(Alvo a) { estado_->falhas.push_back({std::move(a), std::nullopt}); }
void GravadorComandos::semFalhas() { estado_->falhas.clear(); }
void GravadorComandos::aoRegistrar(std::function<void(const Registro&)> f) { estado_->aoRegistrar = std::move(f); }

const std::vector<GravadorComandos::Registro>& GravadorComandos::registros() const { return estado_->registros; }

QStringList GravadorComandos::textos(Base b) const {
    QStringList r;
    for (const auto& x : estado_->registros)
        if (x.base == b) r << x.texto;
    return r;
}

QStringList GravadorComandos::comandos(Base b) const {
    QStringList r;
    for (const auto& x : estado_->registros)
        if (x.base == b && x.operacao == Operacao::Comando) r << x.texto;
    return r;
}

int GravadorComandos::operacoes() const { return int(estado_->registros.size()); }
int GravadorComandos::falhas() const { return estado_->falhadas; }

void GravadorComandos::limpa() {
    estado_->registros.clear();
    // The translated statements go too, and the counters restart so that the next operation is
    // numero 1 and each connection's next statement is comando 1.
    estado_->traduzidos.clear();
    estado_->comandosErp = estado_->comandosWms = 0;
    estado_->falhadas = 0;
}

const std::vector<GravadorComandos::Traduzido>& GravadorComandos::traduzidos() const { return estado_->traduzidos; }
