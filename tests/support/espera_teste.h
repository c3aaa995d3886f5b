#pragma once
#include "shared/relogio.h"
#include <QList>
#include <numeric>

// The statement routines' waits in tests: no real time goes by. main() puts in one that keeps
// nothing; a test that looks at the waits makes an EsperaDeTeste, which keeps each one.
inline void SemEsperaReal(int) {}

class EsperaDeTeste {
public:
    EsperaDeTeste() { DefineEspera([this](int ms) { esperas << ms; }); }
    ~EsperaDeTeste() { DefineEspera(SemEsperaReal); }
    EsperaDeTeste(const EsperaDeTeste&) = delete;
    EsperaDeTeste& operator=(const EsperaDeTeste&) = delete;

    int total() const { return std::accumulate(esperas.cbegin(), esperas.cend(), 0); }
    QList<int> esperas;  // milliseconds, in order
};
