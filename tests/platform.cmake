# The platform layer's Qt-free pieces: number text of the data exchange.
tessvale_test(NumberTextTest NumberTextTest.cpp LIBS platform)
# The text of a list's rows for copy and CSV, read from its model without a widget.
tessvale_test(ListTextTest ListTextTest.cpp LIBS platform)
