/*
 * Times arithmetic, rounding and comparison on FXDecimal against the same work on long long. Each
 * operation is a functor with one overload per number type, and run() selects the overload through
 * its Value parameter, so both sides go through one timing loop. The integer side does not rescale
 * its results, so its product and quotient have another scale than the decimal ones.
 */
#include "FXDecimal.h"

#include <benchmark/benchmark.h>

using FXExt::FXDecimal;

namespace {

// An amount and a quantity as the program holds them, and the same values as
// plain integers in ten-thousandths.
FXDecimal price() { return FXDecimal(FX::FXString("1234.5678"), 4); }
FXDecimal quantity() { return FXDecimal(FX::FXString("3.5"), 4); }
const long long PRICE_UNITS = 12345678;
const long long QUANTITY_UNITS = 35000;

struct Add {
  FXDecimal operator()(const FXDecimal& a, const FXDecimal& b) const { return a + b; }
  long long operator()(long long a, long long b) const { return a + b; }
};

struct Multiply {
  FXDecimal operator()(const FXDecimal& a, const FXDecimal& b) const { return a * b; }
  // The product comes out in units of 10^-8: 12345678 * 35000 = 432098730000, that is 4320.9873.
  long long operator()(long long a, long long b) const { return a * b; }
};

struct Divide {
  FXDecimal operator()(const FXDecimal& a, const FXDecimal& b) const { return a / b; }
  // Integer division drops both the scale and the fraction: 12345678 / 35000 gives 352.
  long long operator()(long long a, long long b) const { return a / b; }
};

// To two decimals, half away from zero.
struct Round {
  FXDecimal operator()(const FXDecimal& a, const FXDecimal&) const { return a.round(2); }
  // Division truncates toward zero, so the half is added with the sign of the value: 12345678 + 50
  // = 12345728, / 100 * 100 = 12345700, that is 1234.57.
  long long operator()(long long a, long long) const { return (a >= 0 ? a + 50 : a - 50) / 100 * 100; }
};

struct Compare {
  bool operator()(const FXDecimal& a, const FXDecimal& b) const { return a < b; }
  bool operator()(long long a, long long b) const { return a < b; }
};

template <class Value, class Operation>
void run(benchmark::State& state, Value a, Value b) {
  const Operation operation;
  for (auto _ : state) {
    // Makes the compiler treat the operands as changed in each pass; otherwise it could compute
    // the result once, outside the loop.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    auto result = operation(a, b);
    benchmark::DoNotOptimize(result);
  }
}

template <class Operation>
void Decimal(benchmark::State& state) {
  run<FXDecimal, Operation>(state, price(), quantity());
}

template <class Operation>
void Int64(benchmark::State& state) {
  run<long long, Operation>(state, PRICE_UNITS, QUANTITY_UNITS);
}

BENCHMARK_TEMPLATE(Decimal, Add);
BENCHMARK_TEMPLATE(Int64, Add);
BENCHMARK_TEMPLATE(Decimal, Multiply);
BENCHMARK_TEMPLATE(Int64, Multiply);
BENCHMARK_TEMPLATE(Decimal, Divide);
BENCHMARK_TEMPLATE(Int64, Divide);
BENCHMARK_TEMPLATE(Decimal, Round);
BENCHMARK_TEMPLATE(Int64, Round);
BENCHMARK_TEMPLATE(Decimal, Compare);
BENCHMARK_TEMPLATE(Int64, Compare);

}

BENCHMARK_MAIN();
