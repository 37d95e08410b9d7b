# Shared compile settings for every project target.
add_library(brivolt_options INTERFACE)
target_compile_options(brivolt_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(BRIVOLT_WERROR)
  target_compile_options(brivolt_options INTERFACE -Werror)
endif()
if(BRIVOLT_SANITIZE)
  target_compile_options(brivolt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(brivolt_options INTERFACE -fsanitize=address,undefined)
endif()
if(BRIVOLT_FUZZ)
  # Coverage and sanitizers over the project's own code; the fuzz targets link libFuzzer's main.
  target_compile_options(brivolt_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(brivolt_options INTERFACE -fsanitize=address,undefined)
endif()
