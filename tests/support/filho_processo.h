#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class GravadorComandos;

// The crash tests' child: the test program started again as
//     vortelo_testes --filho <modo> <pasta> <morte> [argumentos...]
// It works on the databases and the INI file of <pasta>, with the process-wide values set as the
// program's load sets them, and kills itself with SIGKILL when its <morte>-th database operation
// is asked (0: never). At a clean end it prints "operacoes=<n>", the number of operations counted,
// and "baixas=<a>,<b>,..." the numbers of the ERP commits whose unit of work took items off the
// ERP's queue of received items (the booking steps' commits).
inline constexpr char OpcaoFilho[] = "--filho";

// What a mode does. The count of operations starts with the mode; a mode may restart it (limpa())
// once it has prepared, so that the deaths fall inside what it tests.
using ModoFilho = std::function<int(GravadorComandos& gravador, const QStringList& argumentos)>;
// Adds a mode by name; a screen's test file can add its own with
//     static const bool registrado = RegistraModoFilho("nome", ...);
// Built in: "consolidacao" (a whole run) and "etapa <nome>" (one step of the safety table).
bool RegistraModoFilho(const QString& nome, ModoFilho modo);
int ExecutaFilho(int argc, char** argv);

// The parent's side.
struct ResultadoFilho {
    bool morto = false;   // ended by its signal
    int codigo = -1;      // exit code of a normal end
    int operacoes = -1;   // as reported at a clean end
    QList<int> baixas;    // the booking steps' commits, as reported at a clean end
    QString saida, erros;
};
ResultadoFilho RodaFilho(const QString& modo, const QString& pasta, int morte, const QStringList& argumentos = {});
// `quantos` points spread over 1..total, both ends included.
QList<int> PontosEspalhados(int total, int quantos);
