#pragma once
#include <QDateTime>
#include <functional>

// The workstation's local time; tests set it so that schedules and daily files run in milliseconds.
QDateTime Agora();
void DefineRelogio(std::function<QDateTime()> relogio);  // empty restores the real clock
