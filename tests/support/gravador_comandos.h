#pragma once
#include "platform/db/conexao.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Records what the two connections of the process (G().ConexaoERP(), G().ConexaoWMS()) are asked
// to do, in order: statements as the routines wrote them, begin, commit and roll back. It can make
// a chosen operation fail instead of running: refused with an error, or the link cut (the
// operation fails as a lost connection and the connection closes, as when the network drops).
// The hooks are its own while it lives; tests, the crash tests' child and the benchmarks share it.
class GravadorComandos {
public:
    enum class Base { Erp, Wms };
    using Operacao = db::Conexao::Operacao;

    struct Registro {
        Base base;
        Operacao operacao;
        QString texto;         // the statement; "BEGIN", "COMMIT" or "ROLLBACK" for the others
        int numero = 0;        // among the operations of both connections, from 1
        int comando = 0;       // among the statements of its connection, from 1 (0: not a statement)
        bool falhou = false;   // refused or cut here
    };
    using Criterio = std::function<bool(const Registro&)>;

    // Where a fault strikes. Numbers count from the installation or the last limpa().
    struct Alvo {
        Criterio criterio;
    };
    // The n-th operation of either connection, begin, commit and roll back included.
    static Alvo operacao(int n);
    // The n-th statement of one connection.
    static Alvo comando(Base b, int n);
    // Every operation the criterion accepts (each time it does).
    static Alvo quando(Criterio c);
    // Every statement of one connection whose text the criterion accepts.
    static Alvo comandoQue(Base b, std::function<bool(const QString&)> texto);
    // The next statement of one connection.
    Alvo proximoComando(Base b) const;

    // The error a refusal gives unless told otherwise, and the one of a cut link (as the provider
    // reports a dropped network link).
    static db::ErroBanco erroInjetado();
    static db::ErroBanco erroLigacaoPerdida();

    // Installs itself on the process's two connections.
    GravadorComandos();
    ~GravadorComandos();
    GravadorComandos(const GravadorComandos&) = delete;
    GravadorComandos& operator=(const GravadorComandos&) = delete;
    // Again, on the connections there are now (a process reset replaces them). Records and faults stay.
    void instala();
    // Also keeps the statements as the drivers ran them, after translation (for replaying them).
    void gravaTraduzidos();
    // Keeps only those, and records nor refuses anything else: a benchmark times the program
    // with no more of the recorder than the statements it replays.
    void gravaSoTraduzidos();

    void recusa(Alvo a, db::ErroBanco e = erroInjetado());
    void corta(Alvo a);
    void semFalhas();
    // Called for every operation as it is asked, before it runs (the crash tests' child dies here).
    void aoRegistrar(std::function<void(const Registro&)> f);

    const std::vector<Registro>& registros() const;
    // Everything one connection was asked, statements and BEGIN/COMMIT/ROLLBACK, in order.
    QStringList textos(Base b) const;
    // Its statements only.
    QStringList comandos(Base b) const;
    int operacoes() const;
    int falhas() const;
    // Forgets the records and numbers from 1 again; faults and the callback stay.
    void limpa();

    struct Traduzido {
        Base base;
        QString texto;
    };
    const std::vector<Traduzido>& traduzidos() const;

private:
    struct Estado;
    std::shared_ptr<Estado> estado_;
    db::Conexao* erp_ = nullptr;
    db::Conexao* wms_ = nullptr;
};
