        ORG     $E800
        LDA     <$10
        LDB     >$6000
        LDD     ,X++
        STA     -5,Y
        LEAX    $1234,PC
        LDU     [$10,S]
        JSR     [,X]
LOOP    BNE     LOOP
        LBRA    LOOP
        PSHS    A,B,X,CC
        TFR     X,Y
        EXG     A,B
        CMPY    #$8000
        SWI2
        INCLUDE "missing.inc"
