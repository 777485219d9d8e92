CMakeFiles/engine_core.dir/engine/core/Time.cpp.o: \
 /work/main/engine/core/Time.cpp /usr/include/stdc-predef.h \
 /work/main/engine/core/Time.h
