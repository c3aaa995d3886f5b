#pragma once
#include <QDateTime>
#include <functional>

// The workstation's local time; tests set it so that schedules and daily files run in milliseconds.
QDateTime Agora();
void DefineRelogio(std::function<QDateTime()> relogio);  // empty restores the real clock

// The statement routines' waits (Aguarda); tests put in one that lets no real time go by.
void DefineEspera(std::function<void(int ms)> espera);  // empty restores the real wait
// Hands the wait to the test's stand-in when there is one; false: the caller waits for real.
bool EsperaSubstituida(int ms);
