#pragma once
// Fixes the program's clock for one test and lets it run again afterwards.
#include "common/Uhr.h"

class FesteUhr {
public:
    explicit FesteUhr(const QDateTime& zeit) { kv::UhrStellen(zeit); }
    ~FesteUhr() { kv::UhrStellen(QDateTime()); }
    FesteUhr(const FesteUhr&) = delete;
    FesteUhr& operator=(const FesteUhr&) = delete;
};
