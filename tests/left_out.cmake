# SPDX-License-Identifier: MIT
# Stands for a test that a missing tool keeps out of the suite, where every
# test must run (PSYTEST_ALL_TESTS): it fails, saying what is missing.
message(FATAL_ERROR "this test cannot run: ${WHY}")
