* directives and expressions
        ORG     $6000
TOP     EQU     $E000
COUNT   SET     3
        SETDP   $60
START   LDA     #COUNT*2+1
        LDX     #TABLE
        FCB     1,2,-3,$FF,%1010
        FDB     TOP,START+4,TOP>>8
        FCC     "TO8"
        RMB     4
        FILL    $AA,3
TABLE   FDB     (START-TOP)&$FFFF
        END
