/*
 * Picks bucket counts for hash tables: a request is rounded up to a prime, from a fixed table
 * while it reaches and by trial division beyond it. Growth doubles the old count and rounds that
 * the same way.
 */
#include "nrbf/Collections.h"

#include <limits>

namespace nrbf {
namespace {

constexpr std::int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,     353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

constexpr std::int32_t kHashPrime = 101;
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

bool isPrime(std::int32_t n) {
    if ((n & 1) == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

}  // namespace

std::int32_t hashPrime(std::int32_t min) {
    for (std::int32_t p : kPrimes) {
        if (p >= min) return p;
    }
    // Beyond the table only odd numbers are tried, and a prime one above a multiple of 101 is
    // passed over. The 64-bit counter cannot overflow near the Int32 limit; if nothing fits, min
    // itself comes back.
    for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2) {
        auto n = static_cast<std::int32_t>(i);
        if (isPrime(n) && (n - 1) % kHashPrime != 0) return n;
    }
    return min;
}

// Doubles in 64 bits: 3 gives 6, then 7; 17 gives 34, then 37.
std::int32_t expandedHashPrime(std::int32_t oldSize) {
    std::int64_t newSize = 2 * static_cast<std::int64_t>(oldSize);
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
    return hashPrime(static_cast<std::int32_t>(newSize > kMaxPrimeArrayLength ? kMaxPrimeArrayLength : newSize));
}

}  // namespace nrbf
