# The platform layer's Qt-free pieces: number text of the data exchange.
tessvale_test(NumberTextTest NumberTextTest.cpp LIBS platform)
