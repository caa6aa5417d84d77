#pragma once

#include <gtest/gtest.h>

#include <string>

// Test names of table cases: the case's own name with every character outside [A-Za-z0-9] turned
// into '_', so a case keeps its name from run to run and reads as what it checks.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string s = info.param.name;
        for (char& c : s)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
        return s;
    }
};
