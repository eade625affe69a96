#pragma once
// A ScriptedAnswerer whose failures (an unscripted prompt, an answer of the
// wrong kind, answers left unused) fail the running test, also when the code
// under test catches the exception.
#include "tests/support/ScriptedAnswerer.h"

#include <gtest/gtest.h>

class TestAnswers : public kv::ScriptedAnswerer {
public:
    TestAnswers()
        : kv::ScriptedAnswerer([](const QString& what) { ADD_FAILURE() << what.toStdString(); })
    {
    }
};
